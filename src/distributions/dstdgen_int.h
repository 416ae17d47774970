/* Special generators of the standard discrete families: the routine each
   family installs as its init_special (see methods/dstd_int.h for the
   protocol). */
#ifndef MORVEL_DSTDGEN_INT_H
#define MORVEL_DSTDGEN_INT_H

#include "distr/distr_int.h"

#ifdef __cplusplus
extern "C" {
#endif

int _morv_stdgen_binomial_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_geometric_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_hypergeometric_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_logarithmic_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_poisson_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_zipf_init(MORV_PAR *par, MORV_GEN *gen);

/* the samplers, under the names the generators report */
int _morv_stdgen_sample_binomial_bruec(MORV_GEN *gen);
int _morv_stdgen_sample_geometric_inv(MORV_GEN *gen);
int _morv_stdgen_sample_hypergeometric_hruec(MORV_GEN *gen);
int _morv_stdgen_sample_logarithmic_lsk(MORV_GEN *gen);
int _morv_stdgen_sample_zipf_zet(MORV_GEN *gen);

#ifdef __cplusplus
}
#endif

#endif
