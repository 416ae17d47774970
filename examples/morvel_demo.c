/* MORVEL demo: independent streams of uniform random numbers, and generators
   built through the generic calls that draw from them. */
#include <morvel.h>
#include <stdio.h>

static void draw(const char *label, MORV_URNG *urng, int n) {
  printf("%-28s", label);
  for (int i = 0; i < n; ++i) printf(" %.6f", morv_urng_sample(urng));
  printf("\n");
}

int main(void) {
  /* two independent streams of the default stream generator */
  MORV_URNG *s1 = morv_urng_rngstream_new("first");
  MORV_URNG *s2 = morv_urng_rngstream_new("second");
  draw("stream 1:", s1, 4);
  draw("stream 2:", s2, 4);
  morv_urng_nextsub(s1);
  draw("stream 1, next substream:", s1, 4);
  morv_urng_reset(s1);
  draw("stream 1 after reset:", s1, 4);

  /* a generator of the uniform distribution that draws from stream 2 */
  MORV_PAR *par = morv_unif_new(NULL);
  morv_set_urng(par, s2);
  MORV_GEN *unif = morv_init(par);
  printf("\n%s", morv_gen_info(unif, 1));
  printf("UNIF variates:              ");
  for (int i = 0; i < 4; ++i) printf(" %.6f", morv_sample_cont(unif));
  printf("\n");
  morv_free(unif);

  morv_urng_free(s1);
  morv_urng_free(s2);
  return 0;
}
