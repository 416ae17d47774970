/* DGT: records of the guide table method. */
#ifndef MORVEL_DGT_INT_H
#define MORVEL_DGT_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* set bits */
#define DGT_SET_GUIDEFACTOR 0x10u
#define DGT_SET_VARIANT 0x20u

/* variants: how the guide table is built */
#define DGT_VARIANT_DIV 1u
#define DGT_VARIANT_ADD 2u

struct morv_dgt_par {
  double guide_factor;
  int n_cumpv; /* entries allocated in cumpv */
};

/* A slice of the guide table in the layout of long vectors: the entry where
   its search starts, that entry's cumulated value, and whether the entry
   after it ends every search of the slice that goes past the first one; so
   most draws read this one record alone. */
struct morv_dgt_slot {
  double cum; /* cumpv[entry] */
  int entry;
  int next_ends; /* 1: a search past entry ends at entry + 1 */
};

struct morv_dgt_gen {
  double sum;                  /* last cumulated value */
  double *cumpv;               /* cumulated probabilities, one per entry of the PV, then a
                                  sentinel of infinity; owned, and followed in the same block
                                  by the guide table */
  int *guide_table;            /* guide_size entries plus one guard entry; in cumpv's block;
                                  null in the layout of long vectors */
  struct morv_dgt_slot *slots; /* the layout of long vectors: guide_size slots plus one
                                  guard slot, behind cumpv in its block; else null */
  int guide_size;
  double guide_factor;
  int n_cumpv; /* entries allocated in cumpv */
};

#ifdef __cplusplus
}
#endif

#endif
