/* DARI: records of discrete automatic rejection inversion. */
#ifndef MORVEL_DARI_INT_H
#define MORVEL_DARI_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* set bits */
#define DARI_SET_CPFACTOR 0x01u
#define DARI_SET_TABLESIZE 0x02u

/* variant bits */
#define DARI_VARFLAG_VERIFY 0x01u

struct morv_dari_par {
  int use_squeeze;
  int table_size;
  double cp_factor;
};

struct morv_dari_gen {
  double area_total;        /* total area below the hat */
  double area_center;       /* area below the centre part */
  double area_center_right; /* centre part and right tail */
  double squeeze_tail[2];   /* squeeze bound of each tail */
  double t_point[2];        /* y_i = T(PMF(x_i)) */
  double t_slope[2];        /* slope of the transformed hat */
  double center_bound[2];   /* continuous ends of the centre part */
  double pmf_mode;
  double hat_start[2]; /* value of H_i where the tail part starts */
  double cp_factor;
  int mode;
  int point[2];       /* construction points */
  int center_end[2];  /* first and last integer of the centre part */
  int table_range[2]; /* first and last integer the table covers */
  int table_size;
  int use_squeeze;
  double *table_value; /* hat minus PMF; owned, in the generator's block or (clones)
                          in a block of its own, followed by table_known */
  char *table_known;   /* 1 where table_value is computed; in table_value's block */
};

#ifdef __cplusplus
}
#endif

#endif
