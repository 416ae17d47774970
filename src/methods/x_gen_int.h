/* Parameter and generator objects and the routines every method shares. */
#ifndef MORVEL_X_GEN_INT_H
#define MORVEL_X_GEN_INT_H

#include <stddef.h>
#include <string.h>

#include "distr/distr_int.h"
#include "urng/urng_int.h"

#ifdef __cplusplus
extern "C" {
#endif

struct morv_par {
  void *method_par; /* the method's parameter record, owned */
  int method_par_size;
  MORV_GEN *(*init)(MORV_PAR *par);
  unsigned method;
  unsigned variant;
  unsigned set;
  MORV_URNG *urng;
  MORV_URNG *urng_aux;
  const MORV_DISTR *distr; /* borrowed */
  int use_privatecopy;
  unsigned debug;
  /* frees what the method's record owns (an auxiliary generator made by a
     setter, say); null when it owns nothing. _morv_par_free calls it, so a
     set-up that takes such an object over clears it in the record first. */
  void (*free_record)(MORV_PAR *par);
};

typedef double MORV_SAMPLE_CONT_FN(MORV_GEN *gen);
typedef int MORV_SAMPLE_DISCR_FN(MORV_GEN *gen);
typedef int MORV_SAMPLE_VEC_FN(MORV_GEN *gen, double *vec);

/* A method's bulk routine: fills x[0], x[1], ... with what as many calls of
   the generator's sampling routine would give, drawing the same uniforms in
   the same order, and returns how many it filled: n, or fewer when the
   generator's sampling routine changed on the way (a failure switched it to
   the error sampler, say); the generic call goes on from there with single
   calls. Vector methods fill n vectors one after another. */
typedef size_t MORV_SAMPLE_CONT_ARRAY_FN(MORV_GEN *gen, double *x, size_t n);
typedef size_t MORV_SAMPLE_DISCR_ARRAY_FN(MORV_GEN *gen, int *k, size_t n);
typedef size_t MORV_SAMPLE_VEC_ARRAY_FN(MORV_GEN *gen, double *x, size_t n);

union morv_sampler {
  MORV_SAMPLE_CONT_FN *cont; /* continuous and empirical univariate */
  MORV_SAMPLE_DISCR_FN *discr;
  MORV_SAMPLE_VEC_FN *cvec; /* vector, empirical multivariate */
  MORV_SAMPLE_VEC_FN *matr;
};

union morv_array_sampler {
  MORV_SAMPLE_CONT_ARRAY_FN *cont;
  MORV_SAMPLE_DISCR_ARRAY_FN *discr;
  MORV_SAMPLE_VEC_ARRAY_FN *cvec;
};

struct morv_gen {
  void *method_gen; /* the method's generator record, owned */
  union morv_sampler sample;
  MORV_URNG *urng;     /* borrowed */
  MORV_URNG *urng_aux; /* borrowed */
  MORV_DISTR *distr;   /* owned when use_privatecopy */
  int use_privatecopy;
  unsigned method;
  unsigned variant;
  unsigned set;
  int init_status;
  char *genid;
  MORV_GEN *aux_gen;       /* owned */
  MORV_GEN **aux_gen_list; /* owned, one entry per dimension */
  int method_gen_size;
  unsigned debug;
  void (*destroy)(MORV_GEN *gen);
  MORV_GEN *(*clone)(const MORV_GEN *gen);
  int (*reinit)(MORV_GEN *gen);
  morv_textbuf *info_text;
  void (*info)(MORV_GEN *gen, int help);
  /* the method's bulk routine and the sampling routine it belongs to: the
     bulk calls run it only while sample is that routine, else (and when it
     is null) they loop over single calls; set both with _morv_gen_set_sampler */
  union morv_array_sampler sample_array;
  union morv_sampler sample_array_of;
};

/* installs a sampling routine and its bulk routine (null: none) */
static inline void _morv_gen_set_sampler_cont(MORV_GEN *gen, MORV_SAMPLE_CONT_FN *sample,
                                              MORV_SAMPLE_CONT_ARRAY_FN *sample_array) {
  gen->sample.cont = sample;
  gen->sample_array.cont = sample_array;
  gen->sample_array_of.cont = sample;
}
static inline void _morv_gen_set_sampler_discr(MORV_GEN *gen, MORV_SAMPLE_DISCR_FN *sample,
                                               MORV_SAMPLE_DISCR_ARRAY_FN *sample_array) {
  gen->sample.discr = sample;
  gen->sample_array.discr = sample_array;
  gen->sample_array_of.discr = sample;
}
static inline void _morv_gen_set_sampler_vec(MORV_GEN *gen, MORV_SAMPLE_VEC_FN *sample,
                                             MORV_SAMPLE_VEC_ARRAY_FN *sample_array) {
  gen->sample.cvec = sample;
  gen->sample_array.cvec = sample_array;
  gen->sample_array_of.cvec = sample;
}

MORV_PAR *_morv_par_create(int method_par_size);
/* a byte-for-byte copy; not for a record that owns objects (free_record set) */
MORV_PAR *_morv_par_clone(const MORV_PAR *par);
/* frees the parameter record and the object (the distribution is borrowed) */
void _morv_par_free(MORV_PAR *par);
MORV_GEN *_morv_gen_create(MORV_PAR *par, int method_gen_size);
/* the same with room for room_size bytes of the method's tables in the
   generator's own block (freed with it); clones have no such room */
MORV_GEN *_morv_gen_create_room(MORV_PAR *par, int method_gen_size, size_t room_size);
/* the room and its size (null and 0 when there is none) */
void *_morv_gen_room(const MORV_GEN *gen, size_t *room_size);
/* the identifier from the method name, kept in the generator's block when it
   is short enough */
void _morv_gen_set_genid(MORV_GEN *gen, const char *name);
MORV_GEN *_morv_gen_clone_common(const MORV_GEN *gen, const char *name);
void _morv_gen_free_common(MORV_GEN *gen);
MORV_GEN **_morv_gen_list_set(MORV_GEN *gen, int n_gen_list);
MORV_GEN **_morv_gen_list_clone(MORV_GEN *const *gen_list, int n_gen_list);
void _morv_gen_list_free(MORV_GEN **gen_list, int n_gen_list);

/* error samplers installed after a failed reinitialisation */
double _morv_sample_cont_error(MORV_GEN *gen);
int _morv_sample_discr_error(MORV_GEN *gen);
int _morv_sample_cvec_error(MORV_GEN *gen, double *vec);
int _morv_sample_matr_error(MORV_GEN *gen, double *mat);

#ifdef __cplusplus
}

/* A parameter object with the defaults most methods share: the default
   uniform generator and no auxiliary one, the default debugging flags,
   variant and set flags 0. */
static inline MORV_PAR *_morv_par_new_default(const MORV_DISTR *distr, int record_size,
                                              unsigned method, MORV_GEN *(*init)(MORV_PAR *)) {
  MORV_PAR *par = _morv_par_create(record_size);
  par->distr = distr;
  par->method = method;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = init;
  return par;
}

/* The checks a change call or getter of a method starts with: a null
   generator is reported against the method's name, one of another method
   against its identifier. Returns MORV_OK or the code reported. */
static inline int _morv_gen_check(const MORV_GEN *gen, unsigned method, const char *name) {
  if (gen == nullptr) {
    _morv_error(name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (gen->method != method) {
    _morv_error(gen->genid, MORV_ERR_GEN_INVALID, "");
    return MORV_ERR_GEN_INVALID;
  }
  return MORV_OK;
}

/* A copy of a singly or doubly linked list of plain records (each copied
   byte for byte, then linked again); null for an empty list. */
template <typename T> T *_morv_copy_list(const T *head) {
  T *first = nullptr, *last = nullptr;
  for (const T *node = head; node; node = node->next) {
    auto *copy = static_cast<T *>(_morv_alloc(sizeof(T)));
    memcpy(static_cast<void *>(copy), node, sizeof(T));
    if constexpr (requires { copy->prev; }) copy->prev = last;
    copy->next = nullptr;
    if (last)
      last->next = copy;
    else
      first = copy;
    last = copy;
  }
  return first;
}

/* The checks every setter of a method starts with: a null object, or one of
   another method, is reported against the method's name. Returns MORV_OK or
   the code reported. Inline, so that the report names the method's file. */
static inline int _morv_par_check(const MORV_PAR *par, unsigned method, const char *name) {
  if (par == nullptr) {
    _morv_error(name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (par->method != method) {
    _morv_error(name, MORV_ERR_PAR_INVALID, "");
    return MORV_ERR_PAR_INVALID;
  }
  return MORV_OK;
}
#endif

#endif
