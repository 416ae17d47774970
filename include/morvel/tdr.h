/* TDR: transformed density rejection for T-concave continuous densities. */
#ifndef MORVEL_TDR_H
#define MORVEL_TDR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

MORV_PAR *morv_tdr_new(const MORV_DISTR *distribution);

int morv_tdr_set_cpoints(MORV_PAR *par, int n_stp, const double *stp);
int morv_tdr_set_reinit_percentiles(MORV_PAR *par, int n_percentiles, const double *percentiles);
int morv_tdr_set_reinit_ncpoints(MORV_PAR *par, int ncpoints);
int morv_tdr_set_guidefactor(MORV_PAR *par, double factor);
int morv_tdr_set_max_sqhratio(MORV_PAR *par, double max_ratio);
int morv_tdr_set_max_intervals(MORV_PAR *par, int max_ivs);
int morv_tdr_set_usecenter(MORV_PAR *par, int usecenter);
int morv_tdr_set_usemode(MORV_PAR *par, int usemode);
int morv_tdr_set_variant_gw(MORV_PAR *par);
int morv_tdr_set_variant_ps(MORV_PAR *par);
int morv_tdr_set_variant_ia(MORV_PAR *par);
int morv_tdr_set_usedars(MORV_PAR *par, int usedars);
int morv_tdr_set_darsfactor(MORV_PAR *par, double factor);
int morv_tdr_set_c(MORV_PAR *par, double c);
int morv_tdr_set_verify(MORV_PAR *par, int verify);
int morv_tdr_set_pedantic(MORV_PAR *par, int pedantic);

int morv_tdr_chg_verify(MORV_GEN *gen, int verify);
int morv_tdr_chg_reinit_percentiles(MORV_GEN *gen, int n_percentiles, const double *percentiles);
int morv_tdr_chg_reinit_ncpoints(MORV_GEN *gen, int ncpoints);
int morv_tdr_chg_truncated(MORV_GEN *gen, double left, double right);

double morv_tdr_get_sqhratio(const MORV_GEN *gen);
double morv_tdr_get_hatarea(const MORV_GEN *gen);
double morv_tdr_get_squeezearea(const MORV_GEN *gen);

/* inverse of the hat's distribution function; hx, fx and sqx (each may be
   null) receive the hat, the density and the squeeze at the result */
double morv_tdr_eval_invcdfhat(const MORV_GEN *gen, double u, double *hx, double *fx, double *sqx);

#ifdef __cplusplus
}
#endif

#endif
