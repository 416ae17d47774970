/* Numerical tools shared by the whole library: relative floating-point
   comparison, finiteness tests, the arc-mean, vector and dense matrix
   routines, a one-dimensional maximiser, the Hooke-Jeeves direct search and a
   growable list of owned pointers. Vectors are arrays of n doubles; matrices
   are n x n arrays stored row after row (entry (i, j) at i n + j). */
#ifndef MORVEL_NUMERICS_INT_H
#define MORVEL_NUMERICS_INT_H

#include <stdio.h>

#include <morvel.h>

#ifdef __cplusplus
extern "C" {
#endif

/* one machine epsilon: the tolerance of a test for sameness */
#define MORV_EPSILON 2.220446049250313e-16
/* 100 machine epsilons: the looser tolerance */
#define MORV_EPSILON_100 2.220446049250313e-14

/* +1 if a - b > eps min(|a|, |b|), -1 if a - b < -eps min(|a|, |b|), else 0;
   any comparison with 0 is therefore exact */
int _morv_fp_cmp(double a, double b, double eps);

#define _morv_FP_same(a, b) (_morv_fp_cmp((a), (b), MORV_EPSILON) == 0)
#define _morv_FP_equal(a, b) (_morv_fp_cmp((a), (b), MORV_EPSILON_100) == 0)
#define _morv_FP_less(a, b) (_morv_fp_cmp((a), (b), MORV_EPSILON_100) < 0)
#define _morv_FP_greater(a, b) (_morv_fp_cmp((a), (b), MORV_EPSILON_100) > 0)

int _morv_isfinite(double x);
int _morv_isnan(double x);
/* +1 for +infinity, -1 for -infinity, else 0 */
int _morv_isinf(double x);

/* a midpoint of x0 and x1 that behaves well on infinite intervals */
double _morv_arcmean(double x0, double x1);

/* Euclidean norm computed with scaling (no overflow); 0 for a null vector */
double _morv_vector_norm(int n, const double *v);
/* divides every entry by the norm; a null or zero vector is left alone */
void _morv_vector_normalize(int n, double *v);
double _morv_vector_scalar_product(int n, const double *a, const double *b);

/* one-dimensional maximisation; both return +infinity when no maximum is found */
typedef double MORV_FUNCT_GENERIC(double x, void *data);
double _morv_find_max(MORV_FUNCT_GENERIC *f, void *data, double left, double right, double guess);
double _morv_brent_max(MORV_FUNCT_GENERIC *f, void *data, double a, double b, double c, double tol);

/* lower triangular L with S = L L^T (only the lower triangle of S is read; L may
   be S itself); MORV_FAILURE if S is not positive definite */
int _morv_matrix_cholesky(int n, const double *S, double *L);
/* inverse and determinant by LU decomposition with partial pivoting; a singular
   matrix gives non-finite entries */
int _morv_matrix_invert(int n, const double *A, double *Ainv, double *det);
double _morv_matrix_det(int n, const double *A);
/* eigenvalues (ascending) and eigenvectors (eigenvector j in row j) of a
   symmetric matrix, of which only the lower triangle is read; 0 on success,
   non-zero (and no eigenvectors) when the iteration does not converge or an
   entry is not finite */
int _morv_matrix_eigensystem(int n, const double *M, double *values, double *vectors);
/* V^T diag(values) V, eigenvector j in row j of V */
int _morv_matrix_from_eigen(int n, const double *vectors, const double *values, double *M);
void _morv_matrix_print(int n, const double *M, const char *name, FILE *out, const char *genid,
                        const char *label);

/* Hooke-Jeeves pattern search minimising f; returns the number of iterations */
typedef double MORV_FUNCT_VGENERIC(double *x, void *data);
int _morv_hooke(MORV_FUNCT_VGENERIC *f, void *data, int n, const double *startpt, double *endpt,
                double rho, double epsilon, int itermax);

/* growable list of owned pointers */
typedef struct morv_slist {
  void **items; /* owned array of owned items */
  int n_items;
} morv_slist;

morv_slist *_morv_slist_new(void);
void _morv_slist_append(morv_slist *list, void *item);
void _morv_slist_free(morv_slist *list);

#ifdef __cplusplus
}
#endif

#endif
