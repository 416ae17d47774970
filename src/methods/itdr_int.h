/* ITDR (inverse transformed density rejection for densities with a pole):
   records of the method. */
#ifndef MORVEL_ITDR_INT_H
#define MORVEL_ITDR_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* variant bit */
#define ITDR_VARIANT_VERIFY 0x001u

/* set flags */
#define ITDR_FLAG_XI 0x001u
#define ITDR_FLAG_CP 0x002u
#define ITDR_FLAG_CT 0x004u

struct morv_itdr_par {
  double xi; /* split point between pole region and tail; +inf: computed */
  double cp; /* exponent of the pole transformation; +inf: computed */
  double ct; /* exponent of the tail transformation; +inf: computed */
};

/* Coordinates are local, x >= 0 measured from the pole: X = pole + sign x. */
struct morv_itdr_gen {
  double bx;                     /* split point between pole region and tail */
  double area;                   /* area_p + area_c + area_t */
  double area_p, area_c, area_t; /* hat areas of pole region, centre, tail */
  double cp;                     /* exponent of the pole transformation */
  double xp;                     /* design point of the pole region */
  double alpha_p, beta_p;        /* T_cp(hat of the inverse)(y) = alpha_p + beta_p y */
  double by;                     /* pole hat at bx: the height of the centre */
  double sy;                     /* density at bx: the squeeze of the centre */
  double ct;                     /* exponent of the tail transformation */
  double xt;                     /* design point of the tail */
  double tfxt, dtfxt;            /* the tail tangent tfxt + dtfxt (x - xt) */
  double pole;                   /* position of the pole (the mode) */
  double bd_right;               /* length of the domain from the pole */
  double sign;                   /* +1: pole at the left end, -1: at the right end */
  double xi;                     /* pole + sign bx */
  /* derived at set-up for sampling: the hat's area functions at by and bx,
     the tail tangent at bx, and the exponents and factors of the inversions */
  double pole_G, tail_G, tail_at_bx;
  double pole_ey, pole_ex, pole_k; /* cp/(cp+1), 1/(cp+1), -(cp+1)/cp */
  double tail_ex, tail_eh, tail_k; /* ct/(ct+1), 1/(ct+1), -(ct+1)/ct */
};

#define ITDR_GEN(gen) ((struct morv_itdr_gen *)((gen)->method_gen))
#define ITDR_PAR(par) ((struct morv_itdr_par *)((par)->method_par))

MORV_GEN *_morv_itdr_init(MORV_PAR *par);

#ifdef __cplusplus
}
#endif

#endif
