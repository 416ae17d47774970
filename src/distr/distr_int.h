/* The distribution object and the kind-specific parts. */
#ifndef MORVEL_DISTR_INT_H
#define MORVEL_DISTR_INT_H

#include "utils/utils_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* tree of a function given as text (function parser) */
typedef struct fparse_node fparse_node;

typedef int MORV_DISTR_SET_PARAMS_FN(MORV_DISTR *distr, const double *params, int n_params);
typedef int MORV_DISTR_UPD_FN(MORV_DISTR *distr);
typedef int MORV_INIT_SPECIAL_FN(MORV_PAR *par, MORV_GEN *gen);

struct morv_distr_cont {
  MORV_CONT_FN *pdf;
  MORV_CONT_FN *dpdf;
  MORV_CONT_FN *cdf;
  MORV_CONT_FN *logpdf;
  MORV_CONT_FN *dlogpdf;
  MORV_CONT_FN *logcdf;
  MORV_CONT_FN *hr;
  double normconst;
  double params[MORV_MAX_PARAMS];
  int n_params;
  double *param_vec[MORV_MAX_PARAMS]; /* owned */
  int param_vec_len[MORV_MAX_PARAMS];
  double mode;
  double center;
  double area;
  double domain[2];
  double trunc[2];
  fparse_node *pdf_tree;
  fparse_node *dpdf_tree;
  fparse_node *logpdf_tree;
  fparse_node *dlogpdf_tree;
  fparse_node *cdf_tree;
  fparse_node *logcdf_tree;
  fparse_node *hr_tree;
  MORV_DISTR_SET_PARAMS_FN *set_params;
  MORV_DISTR_UPD_FN *upd_mode;
  MORV_DISTR_UPD_FN *upd_pdfarea;
  MORV_INIT_SPECIAL_FN *init_special;
  /* inverse CDF of a standard family, where it has one */
  MORV_CONT_INVCDF_FN *invcdf;
};

/* A probability vector held by several distribution objects: a clone and
   its source share a long vector until one of them replaces or frees it. */
struct morv_pv_share {
  long refs;  /* objects holding the vector (changed atomically) */
  double *pv; /* freed with the last of them */
};

struct morv_distr_discr {
  double *pv; /* owned, alone or (pv_share not null) with other objects */
  int n_pv;
  struct morv_pv_share *pv_share;
  MORV_DISCR_FN *pmf;
  MORV_DISCR_FN *cdf;
  double params[MORV_MAX_PARAMS];
  int n_params;
  double normconst;
  int mode;
  double sum;
  MORV_DISTR_SET_PARAMS_FN *set_params;
  MORV_DISTR_UPD_FN *upd_mode;
  MORV_DISTR_UPD_FN *upd_pmfsum;
  int domain[2];
  int trunc[2];
  fparse_node *pmf_tree;
  fparse_node *cdf_tree;
  MORV_INIT_SPECIAL_FN *init_special;
  /* inverse CDF of a standard family, where it has one */
  MORV_DISCR_INVCDF_FN *invcdf;
};

struct morv_distr_cvec {
  MORV_CVEC_FN *pdf;
  MORV_CVEC_GRAD_FN *dpdf;
  MORV_CVEC_PDERIV_FN *pdpdf;
  MORV_CVEC_FN *logpdf;
  MORV_CVEC_GRAD_FN *dlogpdf;
  MORV_CVEC_PDERIV_FN *pdlogpdf;
  double *mean;        /* d, owned */
  double *covar;       /* d x d, owned */
  double *cholesky;    /* d x d, owned */
  double *covar_inv;   /* d x d, owned */
  double *rankcorr;    /* d x d, owned */
  double *rk_cholesky; /* d x d, owned */
  MORV_DISTR **marginals;
  double params[MORV_MAX_PARAMS];
  int n_params;
  double *param_vec[MORV_MAX_PARAMS];
  int param_vec_len[MORV_MAX_PARAMS];
  double normconst;
  double *mode;   /* d, owned */
  double *center; /* d, owned */
  double volume;
  double *domainrect; /* 2 d: bounds of coordinate i at 2i and 2i+1 */
  MORV_DISTR_UPD_FN *upd_mode;
  MORV_DISTR_UPD_FN *upd_volume;
  MORV_INIT_SPECIAL_FN *init_special;
};

struct morv_distr_cemp {
  int n_sample;
  double *sample; /* owned */
  int n_hist;
  double *hist_prob; /* n_hist, owned */
  double hist_min;
  double hist_max;
  double *hist_bins; /* n_hist + 1 boundaries, owned; null for equal bins */
};

struct morv_distr_cvemp {
  double *sample; /* n_sample x dim, observation after observation, owned */
  int n_sample;
};

struct morv_distr_matr {
  int n_rows;
  int n_cols;
  MORV_INIT_SPECIAL_FN *init_special;
};

struct morv_distr {
  union {
    struct morv_distr_cont cont;
    struct morv_distr_discr discr;
    struct morv_distr_cvec cvec;
    struct morv_distr_cemp cemp;
    struct morv_distr_cvemp cvemp;
    struct morv_distr_matr matr;
  } data;
  unsigned type;
  unsigned id;
  const char *name;
  char *name_str; /* owned copy of a name set by the caller */
  int dim;
  unsigned set;
  const void *extobj; /* the caller's, never owned */
  MORV_DISTR *base;   /* owned */
  void (*destroy)(MORV_DISTR *distr);
  MORV_DISTR *(*clone)(const MORV_DISTR *distr);
};

MORV_DISTR *_morv_distr_generic_new(void);
/* copies the generic header part of a clone: owned name and base */
void _morv_distr_clone_header(MORV_DISTR *clone, const MORV_DISTR *distr);
/* frees what the header owns (name, base) and the object */
void _morv_distr_free_header(MORV_DISTR *distr);
/* MORV_OK for an object of the given kind; otherwise reports a null object
   (error, MORV_ERR_NULL_POINTER) or another kind (warning,
   MORV_ERR_DISTR_INVALID) from the given source place and returns that code */
int _morv_distr_check_kind(const MORV_DISTR *distr, unsigned type, const char *file, int line);
/* an owned copy of n doubles (the caller frees it), null for a null array */
double *_morv_distr_dup_array(const double *src, size_t n);
#define _morv_distr_check(distr, type)                                                             \
  _morv_distr_check_kind((distr), (type), MORV_SRCPATH, __LINE__)

/* the function trees of a continuous or discrete object (functions given as
   text): freed by its destroy routine, copied by its clone routine into the
   clone, whose tree fields still hold the original's pointers */
void _morv_distr_cont_free_trees(MORV_DISTR *distr);
void _morv_distr_cont_clone_trees(MORV_DISTR *clone);
void _morv_distr_discr_free_trees(MORV_DISTR *distr);
void _morv_distr_discr_clone_trees(MORV_DISTR *clone);

/* multivariate: 1 when a rectangular domain is in force and all its bounds
   are finite, else 0 */
int _morv_distr_cvec_domain_is_bounded(const MORV_DISTR *distr);
/* multivariate: replaces entries 2 to d of a list of one shared marginal by
   separate clones of it; MORV_ERR_DISTR_DATA_MISSING after a warning when no
   marginals are set or they are not one shared object */
int _morv_distr_cvec_duplicate_firstmarginal(MORV_DISTR *distr);

/* information block of a generator's distribution */
void _morv_distr_info_typename(const MORV_GEN *gen);
void _morv_distr_info_vector(const MORV_GEN *gen, const double *vec, int n);
void _morv_distr_info_domain(const MORV_GEN *gen);

/* accessors of the kind-specific part, for brevity in the methods */
#define DISTR_CONT(d) ((d)->data.cont)
#define DISTR_DISCR(d) ((d)->data.discr)
#define DISTR_CVEC(d) ((d)->data.cvec)
#define DISTR_CEMP(d) ((d)->data.cemp)
#define DISTR_CVEMP(d) ((d)->data.cvemp)
#define DISTR_MATR(d) ((d)->data.matr)

#ifdef __cplusplus
}
#endif

#endif
