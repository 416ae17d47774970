/* MVSTD: the generator record shared with the special generators of the
   multivariate families. */
#ifndef MORVEL_MVSTD_INT_H
#define MORVEL_MVSTD_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

struct morv_mvstd_par {
  char unused; /* the method has no setting */
};

struct morv_mvstd_gen {
  const char *sample_routine_name; /* not owned */
};

/* The multinormal family's special generator: installs the Cholesky sampler
   in an MVSTD generator and makes its auxiliary standard normal generator.
   Called with a generator only (par is ignored); MORV_OK or a failure code
   after a report. */
int _morv_stdgen_multinormal_init(MORV_PAR *par, MORV_GEN *gen);

/* mu + L z with z from the auxiliary normal generator */
int _morv_stdgen_sample_multinormal_cholesky(MORV_GEN *gen, double *vec);

#ifdef __cplusplus
}
#endif

#define MVSTD_GEN(gen) (static_cast<morv_mvstd_gen *>((gen)->method_gen))

#endif
