/* MORVEL demo: independent streams of uniform random numbers, and generators
   built through the generic calls that draw from them. */
#include <math.h>
#include <morvel.h>
#include <stdio.h>

/* the standard normal density, up to its constant, and its derivative */
static double my_normal_pdf(double x, const MORV_DISTR *distr) {
  (void)distr;
  return exp(-0.5 * x * x);
}
static double my_normal_dpdf(double x, const MORV_DISTR *distr) {
  (void)distr;
  return -x * exp(-0.5 * x * x);
}

static void print_variates(const char *label, MORV_GEN *gen, int n) {
  printf("%-28s", label);
  for (int i = 0; i < n; ++i) printf(" %.6f", morv_sample_cont(gen));
  printf("\n");
}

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
  print_variates("UNIF variates:", unif, 4);
  morv_free(unif);

  /* normal variates by transformed density rejection from a density of our own */
  MORV_DISTR *normal = morv_distr_cont_new();
  morv_distr_cont_set_pdf(normal, my_normal_pdf);
  morv_distr_cont_set_dpdf(normal, my_normal_dpdf);
  morv_distr_cont_set_mode(normal, 0.0);
  MORV_GEN *tdr = morv_init(morv_tdr_new(normal));
  morv_distr_free(normal); /* the generator keeps its own copy */
  printf("\n%s", morv_gen_info(tdr, 0));
  print_variates("TDR normal variates:", tdr, 4);
  morv_free(tdr);

  /* two standard families by name, sampled by TDR */
  const double gamma_params[] = {3.0};
  const double beta_params[] = {2.0, 5.0};
  MORV_DISTR *gamma = morv_distr_gamma(gamma_params, 1);
  MORV_DISTR *beta = morv_distr_beta(beta_params, 2);
  MORV_GEN *gen_gamma = morv_init(morv_tdr_new(gamma));
  MORV_GEN *gen_beta = morv_init(morv_tdr_new(beta));
  printf("\n");
  print_variates("gamma(3) by TDR:", gen_gamma, 4);
  print_variates("beta(2,5) by TDR:", gen_beta, 4);
  morv_free(gen_gamma);
  morv_free(gen_beta);
  morv_distr_free(gamma);
  morv_distr_free(beta);

  /* a loaded die by the guide-table and the alias-urn method */
  const double die[] = {1.0, 1.0, 1.0, 1.0, 1.0, 3.0}; /* six is three times as likely */
  MORV_DISTR *loaded = morv_distr_discr_new();
  morv_distr_discr_set_pv(loaded, die, 6);
  morv_distr_discr_set_domain(loaded, 1, 6);
  MORV_GEN *gen_dgt = morv_init(morv_dgt_new(loaded));
  MORV_GEN *gen_dau = morv_init(morv_dau_new(loaded));
  int count_dgt[7] = {0}, count_dau[7] = {0};
  for (int i = 0; i < 80000; ++i) {
    ++count_dgt[morv_sample_discr(gen_dgt)];
    ++count_dau[morv_sample_discr(gen_dau)];
  }
  printf("\nloaded die, 80000 throws:   1      2      3      4      5      6\n");
  printf("  by DGT:               ");
  for (int k = 1; k <= 6; ++k) printf(" %6d", count_dgt[k]);
  printf("\n  by DAU:               ");
  for (int k = 1; k <= 6; ++k) printf(" %6d", count_dau[k]);
  printf("\n  expected:             ");
  for (int k = 1; k <= 6; ++k) printf(" %6d", k < 6 ? 10000 : 30000);
  printf("\n");
  morv_free(gen_dgt);
  morv_free(gen_dau);
  morv_distr_free(loaded);

  morv_urng_free(s1);
  morv_urng_free(s2);
  return 0;
}
