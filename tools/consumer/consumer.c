/* A program outside the source tree, built against the installed library. */
#include <morvel.h>
#include <stdio.h>

int main(void) {
  MORV_GEN *gen = morv_init(morv_unif_new(NULL));
  double sum = 0.0;
  for (int i = 0; i < 1000; ++i) sum += morv_sample_cont(gen);
  printf("consumer: %s, mean of 1000 uniforms = %.4f\n", morv_get_genid(gen), sum / 1000.0);
  morv_free(gen);
  return (sum > 400.0 && sum < 600.0) ? 0 : 1;
}
