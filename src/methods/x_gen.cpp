// Parameter and generator objects: the generic calls, the shared create,
// clone and free routines, generator lists and the error samplers.
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "methods/x_gen_int.h"

namespace {

// A parameter or generator object and its method's record share one block:
// the record starts at the first suitably aligned place behind the object.
// A generator's block goes on with room for its identifier, the size of the
// room kept for the method's tables, and that room.
constexpr size_t kAlign = alignof(std::max_align_t);
// Rounds up to a multiple of kAlign: with an alignment of 16, a size of 40 becomes (40 + 15) / 16
// * 16 = 48, while 48 stays 48.
constexpr size_t aligned(size_t size) { return (size + kAlign - 1) / kAlign * kAlign; }
constexpr size_t kGenidRoom = 16; // "NAME.123" for names of up to 11 characters

template <typename T> char *block_at(const T *object, size_t offset) {
  return const_cast<char *>(reinterpret_cast<const char *>(object)) + offset;
}
// The free routines compare a record pointer with this address to tell a record inside the block
// from one allocated on its own, which needs its own free.
template <typename T> void *inline_record(const T *object) {
  return block_at(object, aligned(sizeof(T)));
}

// Layout depends on the record size, so the size passed here has to be the one the block was
// allocated with; otherwise identifier and table room are looked up at wrong places.
size_t genid_offset(int method_gen_size) {
  return aligned(sizeof(MORV_GEN)) + aligned(static_cast<size_t>(method_gen_size));
}
size_t room_size_offset(int method_gen_size) { return genid_offset(method_gen_size) + kGenidRoom; }
// The stored size takes a whole aligned slot, so that the room behind it can hold tables of
// doubles or pointers.
size_t room_offset(int method_gen_size) {
  return room_size_offset(method_gen_size) + aligned(sizeof(size_t));
}
// Reads method_gen_size, which therefore has to be set before an identifier is written or
// compared.
char *inline_genid(const MORV_GEN *gen) {
  return block_at(gen, genid_offset(gen->method_gen_size));
}

// A generator block with its record (not initialised) and a table room of
// the given size (0 for none).
MORV_GEN *alloc_gen(int method_gen_size, size_t room) {
  auto *gen = static_cast<MORV_GEN *>(_morv_alloc(room_offset(method_gen_size) + room));
  // The size is kept behind the object and its record, so clearing or copying those two later
  // leaves it intact. It is written even when the room is 0, which is how _morv_gen_room
  // recognises a block without one.
  memcpy(block_at(gen, room_size_offset(method_gen_size)), &room, sizeof room);
  return gen;
}

} // namespace

extern "C" {

/* ---- generic calls ------------------------------------------------------ */

MORV_GEN *morv_init(MORV_PAR *par) {
  if (par == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  return par->init(par);
}

// The single calls check nothing: gen must be non-null and of the matching kind. After a failed
// morv_reinit the pointer leads to an error sampler, so the call itself remains possible.
double morv_sample_cont(MORV_GEN *gen) { return gen->sample.cont(gen); }
int morv_sample_discr(MORV_GEN *gen) { return gen->sample.discr(gen); }
int morv_sample_vec(MORV_GEN *gen, double *vec) { return gen->sample.cvec(gen, vec); }
int morv_sample_matr(MORV_GEN *gen, double *mat) { return gen->sample.matr(gen, mat); }

void morv_free(MORV_GEN *gen) {
  if (gen) gen->destroy(gen);
}

// The order matters: free_record may still need the record, and the record pointer has to be read
// before the block that holds it is released.
void _morv_par_free(MORV_PAR *par) {
  if (par->free_record) par->free_record(par);
  if (par->method_par != inline_record(par)) free(par->method_par);
  free(par);
}

void morv_par_free(MORV_PAR *par) {
  if (par == nullptr) {
    _morv_error("free", MORV_ERR_NULL_POINTER, "");
    return;
  }
  _morv_par_free(par);
}

// A generator whose method has no clone routine is reported with the same null pointer error as a
// missing generator.
MORV_GEN *morv_gen_clone(const MORV_GEN *gen) {
  if (gen == nullptr || gen->clone == nullptr) {
    _morv_error("Clone", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  return gen->clone(gen);
}

const char *morv_gen_info(MORV_GEN *gen, int help) {
  if (gen == nullptr) {
    _morv_error("", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (gen->info == nullptr) return nullptr;
  // The text buffer belongs to the generator and is reused, so a returned text holds until the
  // next call with this generator or until the generator is freed.
  if (gen->info_text == nullptr)
    gen->info_text = _morv_textbuf_new();
  else
    _morv_textbuf_clear(gen->info_text);
  gen->info(gen, help);
  return gen->info_text->text;
}

// Without a distribution the dimension counts as 1.
int morv_get_dimension(const MORV_GEN *gen) { return gen->distr ? gen->distr->dim : 1; }
const char *morv_get_genid(const MORV_GEN *gen) { return gen->genid; }
const MORV_DISTR *morv_get_distr(const MORV_GEN *gen) { return gen->distr; }

int morv_set_use_distr_privatecopy(MORV_PAR *par, int use_privatecopy) {
  if (par == nullptr) {
    _morv_error("", MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  // Takes effect when the generator is created: with 0 it keeps a pointer to the caller's
  // distribution, which then has to outlive it.
  par->use_privatecopy = use_privatecopy;
  return MORV_OK;
}

/* ---- reinitialisation and error samplers ------------------------------- */

double _morv_sample_cont_error(MORV_GEN *) {
  _morv_errno = MORV_ERR_GEN_CONDITION;
  return std::numeric_limits<double>::infinity();
}

// An int has no infinity, so the result 0 looks like an ordinary variate; the failure shows in
// _morv_errno alone.
int _morv_sample_discr_error(MORV_GEN *) {
  _morv_errno = MORV_ERR_GEN_CONDITION;
  return 0;
}

static int fill_error(double *vec, int n) {
  _morv_errno = MORV_ERR_GEN_CONDITION;
  for (int i = 0; i < n; ++i)
    vec[i] = std::numeric_limits<double>::infinity();
  return MORV_FAILURE;
}

int _morv_sample_cvec_error(MORV_GEN *gen, double *vec) {
  return fill_error(vec, gen->distr ? gen->distr->dim : 0);
}

int _morv_sample_matr_error(MORV_GEN *gen, double *mat) {
  // a matrix distribution's dimension is rows times columns
  return fill_error(mat, gen->distr ? gen->distr->dim : 0);
}

int morv_reinit(MORV_GEN *gen) {
  if (gen == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  int status;
  if (gen->reinit) {
    status = gen->reinit(gen);
    // A successful reinit returns before the switch, and no sampler is put back here; after an
    // earlier failure the method's own routine has to install one.
    if (status == MORV_OK) return MORV_OK;
  } else {
    _morv_error(gen->genid, MORV_ERR_GEN_NO_REINIT, "");
    status = MORV_ERR_GEN_NO_REINIT;
  }
  // Replaces the sampler both after a failed reinit and when the method has none. The bulk calls
  // notice the change too: they compare the sampler with the error sampler, and use a bulk routine
  // just while its recorded sampler is the current one.
  switch (gen->method & MORV_METH_KIND_MASK) {
  case MORV_METH_KIND_DISCR: gen->sample.discr = _morv_sample_discr_error; break;
  case MORV_METH_KIND_CONT:
  case MORV_METH_KIND_CEMP: gen->sample.cont = _morv_sample_cont_error; break;
  case MORV_METH_KIND_VEC:
  case MORV_METH_KIND_CVEMP: gen->sample.cvec = _morv_sample_cvec_error; break;
  case MORV_METH_KIND_MATR: gen->sample.matr = _morv_sample_matr_error; break;
  default: _morv_error("reinit", MORV_ERR_SHOULD_NOT_HAPPEN, "");
  }
  return status;
}

/* ---- uniform generators of generators and parameter objects ------------ */

double morv_sample_urng(MORV_GEN *gen) {
  // A null generator is allowed here and draws from the default uniform generator.
  MORV_URNG *urng = gen ? gen->urng : morv_get_default_urng();
  return urng->sample(urng->state);
}

// Expects a parameter named gen and an int result. __VA_OPT__ drops the comma when there are no
// further arguments, so the seed call becomes morv_urng_seed(gen->urng, seed) and the sync call
// morv_urng_sync(gen->urng).
#define GEN_URNG_CALL(call, ...)                                                                   \
  do {                                                                                             \
    if (gen == nullptr) {                                                                          \
      _morv_error("URNG", MORV_ERR_NULL_POINTER, "");                                              \
      return MORV_ERR_NULL_POINTER;                                                                \
    }                                                                                              \
    return call(gen->urng __VA_OPT__(, ) __VA_ARGS__);                                             \
  } while (0)

// These calls act on gen->urng and leave urng_aux alone unless it is the same object. Other
// generators sharing that uniform generator see the change as well.
int morv_gen_sync(MORV_GEN *gen) { GEN_URNG_CALL(morv_urng_sync); }
int morv_gen_seed(MORV_GEN *gen, unsigned long seed) { GEN_URNG_CALL(morv_urng_seed, seed); }
int morv_gen_anti(MORV_GEN *gen, int anti) { GEN_URNG_CALL(morv_urng_anti, anti); }
int morv_gen_reset(MORV_GEN *gen) { GEN_URNG_CALL(morv_urng_reset); }
int morv_gen_nextsub(MORV_GEN *gen) { GEN_URNG_CALL(morv_urng_nextsub); }
int morv_gen_resetsub(MORV_GEN *gen) { GEN_URNG_CALL(morv_urng_resetsub); }

int morv_set_urng(MORV_PAR *par, MORV_URNG *urng) {
  if (par == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (urng == nullptr) {
    _morv_error("URNG", MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  par->urng = urng;
  // A non-null urng_aux marks a method that uses an auxiliary generator, so null must stay null.
  // As this overwrites it, a separate auxiliary generator has to be set after the main one.
  if (par->urng_aux) par->urng_aux = urng;
  return MORV_OK;
}

int morv_set_urng_aux(MORV_PAR *par, MORV_URNG *urng_aux) {
  if (par == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (urng_aux == nullptr) {
    _morv_error("URNGaux", MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (par->urng_aux == nullptr) return MORV_ERR_GENERIC; // the method uses none
  par->urng_aux = urng_aux;
  return MORV_OK;
}

int morv_use_urng_aux_default(MORV_PAR *par) {
  if (par->urng_aux == nullptr) return MORV_ERR_GENERIC;
  par->urng_aux = morv_get_default_urng_aux();
  return MORV_OK;
}

MORV_URNG *morv_get_urng(MORV_GEN *gen) { return gen->urng; }
MORV_URNG *morv_get_urng_aux(MORV_GEN *gen) { return gen->urng_aux; }

// The list carries no length of its own; it is the dimension of the distribution, and 0 makes the
// loops of the callers do nothing.
static int gen_list_length(const MORV_GEN *gen) {
  return (gen->aux_gen_list && gen->distr && gen->distr->dim > 0) ? gen->distr->dim : 0;
}

// Passes the new generator down to all auxiliary generators. A list that repeats one generator
// just sets it several times. The old object is returned, not freed.
MORV_URNG *morv_chg_urng(MORV_GEN *gen, MORV_URNG *urng) {
  MORV_URNG *previous = gen->urng;
  gen->urng = urng;
  if (gen->aux_gen) morv_chg_urng(gen->aux_gen, urng);
  const int n = gen_list_length(gen);
  for (int i = 0; i < n; ++i)
    if (gen->aux_gen_list[i]) morv_chg_urng(gen->aux_gen_list[i], urng);
  // The auxiliary source is replaced too, so a call to morv_chg_urng_aux has to follow this one,
  // not precede it.
  if (gen->urng_aux) gen->urng_aux = urng;
  return previous;
}

MORV_URNG *morv_chg_urng_aux(MORV_GEN *gen, MORV_URNG *urng_aux) {
  // Null tells the caller that nothing was changed, the auxiliary generators included.
  if (gen->urng_aux == nullptr) return nullptr;
  MORV_URNG *previous = gen->urng_aux;
  gen->urng_aux = urng_aux;
  if (gen->aux_gen) morv_chg_urng_aux(gen->aux_gen, urng_aux);
  const int n = gen_list_length(gen);
  for (int i = 0; i < n; ++i)
    if (gen->aux_gen_list[i]) morv_chg_urng_aux(gen->aux_gen_list[i], urng_aux);
  return previous;
}

int morv_chgto_urng_aux_default(MORV_GEN *gen) {
  if (gen->urng_aux == nullptr) return MORV_ERR_GENERIC;
  morv_chg_urng_aux(gen, morv_get_default_urng_aux());
  return MORV_OK;
}

/* ---- shared routines of the methods ------------------------------------ */

MORV_PAR *_morv_par_create(int method_par_size) {
  auto *par = static_cast<MORV_PAR *>(
      _morv_alloc(aligned(sizeof(MORV_PAR)) + static_cast<size_t>(method_par_size)));
  // Object and record are cleared separately; padding between them stays uninitialised.
  memset(static_cast<void *>(par), 0, sizeof(MORV_PAR));
  par->method_par = inline_record(par);
  memset(par->method_par, 0, static_cast<size_t>(method_par_size));
  par->method_par_size = method_par_size;
  par->use_privatecopy = 1;
  return par;
}

MORV_PAR *_morv_par_clone(const MORV_PAR *par) {
  if (par == nullptr) {
    _morv_error("clone", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  auto *clone = static_cast<MORV_PAR *>(
      _morv_alloc(aligned(sizeof(MORV_PAR)) + static_cast<size_t>(par->method_par_size)));
  memcpy(static_cast<void *>(clone), par, sizeof(MORV_PAR));
  // The copied pointer still leads to the original's record and has to be redirected before the
  // record is copied. Pointers inside object and record, such as the distribution, remain shared.
  clone->method_par = inline_record(clone);
  memcpy(clone->method_par, par->method_par, static_cast<size_t>(par->method_par_size));
  return clone;
}

MORV_GEN *_morv_gen_create(MORV_PAR *par, int method_gen_size) {
  return _morv_gen_create_room(par, method_gen_size, 0);
}

MORV_GEN *_morv_gen_create_room(MORV_PAR *par, int method_gen_size, size_t room) {
  MORV_GEN *gen = alloc_gen(method_gen_size, room);
  memset(static_cast<void *>(gen), 0, sizeof(MORV_GEN));
  gen->method_gen = inline_record(gen);
  memset(gen->method_gen, 0, static_cast<size_t>(method_gen_size));
  gen->method_gen_size = method_gen_size;
  // Kept in the generator because cloning and freeing use it to decide whether the distribution is
  // its own.
  gen->use_privatecopy = par->use_privatecopy;
  if (par->use_privatecopy && par->distr)
    gen->distr = par->distr->clone(par->distr);
  else
    gen->distr = const_cast<MORV_DISTR *>(par->distr);
  gen->method = par->method;
  gen->variant = par->variant;
  gen->set = par->set;
  gen->debug = par->debug;
  gen->urng = par->urng;
  gen->urng_aux = par->urng_aux;
  gen->init_status = 1;
  // Identifier, sampler, clone and destroy pointers are still null at this point; the method's
  // init has to fill them in.
  return gen;
}

MORV_GEN *_morv_gen_clone_common(const MORV_GEN *gen, const char *name) {
  // A clone gets no table room, so _morv_gen_room returns null for it. Pointers in the copied
  // record still lead to the original's tables until the method's clone routine replaces them.
  MORV_GEN *clone = alloc_gen(gen->method_gen_size, 0);
  memcpy(static_cast<void *>(clone), gen, sizeof(MORV_GEN));
  clone->method_gen = inline_record(clone);
  memcpy(clone->method_gen, gen->method_gen, static_cast<size_t>(gen->method_gen_size));
  // Has to follow the copy: it needs method_gen_size, and the copied genid belongs to the
  // original.
  _morv_gen_set_genid(clone, name);
  // Sharing the buffer would free it twice; morv_gen_info makes a new one on demand.
  clone->info_text = nullptr;
  if (gen->use_privatecopy && gen->distr) clone->distr = gen->distr->clone(gen->distr);
  if (gen->aux_gen) clone->aux_gen = gen->aux_gen->clone(gen->aux_gen);
  if (gen->aux_gen_list && gen->distr)
    clone->aux_gen_list = _morv_gen_list_clone(gen->aux_gen_list, gen->distr->dim);
  return clone;
}

void _morv_gen_set_genid(MORV_GEN *gen, const char *name) {
  size_t len = 0;
  // Stops at 11 at the latest. An 11-character name ends there and needs 11 + 1 + 3 + 1 = 16
  // bytes, exactly the room; with 12 characters name[11] is not the terminator and the identifier
  // is allocated separately.
  while (len + 5 < kGenidRoom && name[len] != '\0')
    ++len;
  if (name[len] == '\0') // the name, a dot, three digits and the terminator fit
    gen->genid = _morv_write_genid(inline_genid(gen), name);
  else
    gen->genid = _morv_make_genid(name);
}

void *_morv_gen_room(const MORV_GEN *gen, size_t *room_size) {
  memcpy(room_size, block_at(gen, room_size_offset(gen->method_gen_size)), sizeof *room_size);
  return *room_size ? block_at(gen, room_offset(gen->method_gen_size)) : nullptr;
}

void _morv_gen_free_common(MORV_GEN *gen) {
  if (gen->aux_gen) gen->aux_gen->destroy(gen->aux_gen);
  // Must come before the distribution is destroyed, since the list length is read from it.
  if (gen->aux_gen_list && gen->distr) _morv_gen_list_free(gen->aux_gen_list, gen->distr->dim);
  if (gen->use_privatecopy && gen->distr) gen->distr->destroy(gen->distr);
  // Both comparisons compute addresses within the block, so the block itself goes last.
  if (gen->genid != inline_genid(gen)) free(gen->genid);
  if (gen->method_gen != inline_record(gen)) free(gen->method_gen);
  _morv_textbuf_free(gen->info_text);
  free(gen);
}

// Fills the list with one and the same pointer, without cloning. Freeing the list destroys that
// generator, so it must not be freed separately.
MORV_GEN **_morv_gen_list_set(MORV_GEN *gen, int n_gen_list) {
  if (gen == nullptr) {
    _morv_error("gen_list_set", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (n_gen_list < 1) {
    _morv_error("gen_list_set", MORV_ERR_PAR_SET_FAILED, "dimension < 1");
    return nullptr;
  }
  auto **list = static_cast<MORV_GEN **>(_morv_alloc(sizeof(MORV_GEN *) * n_gen_list));
  for (int i = 0; i < n_gen_list; ++i)
    list[i] = gen;
  return list;
}

MORV_GEN **_morv_gen_list_clone(MORV_GEN *const *gen_list, int n_gen_list) {
  if (gen_list == nullptr) {
    _morv_error("gen_list_clone", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (n_gen_list < 1) {
    _morv_error("gen_list_clone", MORV_ERR_PAR_SET_FAILED, "dimension < 1");
    return nullptr;
  }
  // Checked before anything is allocated or cloned, so a null entry leaves nothing to clean up.
  for (int i = 0; i < n_gen_list; ++i)
    if (gen_list[i] == nullptr) {
      _morv_error("gen_list_clone", MORV_ERR_NULL_POINTER, "");
      return nullptr;
    }
  auto **clone = static_cast<MORV_GEN **>(_morv_alloc(sizeof(MORV_GEN *) * n_gen_list));
  // Equal first two entries stand for a list sharing one generator: {g, g, g} gives one clone
  // entered three times. Lists therefore have to be all the same or all distinct.
  if (n_gen_list > 1 && gen_list[0] == gen_list[1]) {
    MORV_GEN *shared = gen_list[0]->clone(gen_list[0]);
    for (int i = 0; i < n_gen_list; ++i)
      clone[i] = shared;
  } else {
    for (int i = 0; i < n_gen_list; ++i)
      clone[i] = gen_list[i]->clone(gen_list[i]);
  }
  return clone;
}

void _morv_gen_list_free(MORV_GEN **gen_list, int n_gen_list) {
  if (gen_list == nullptr) return;
  if (n_gen_list < 1) {
    _morv_error("gen_list_free", MORV_ERR_PAR_SET_FAILED, "dimension < 1");
    return;
  }
  // The same test as in cloning, so that a shared generator is destroyed once and not once per
  // entry.
  if (n_gen_list > 1 && gen_list[0] == gen_list[1]) {
    gen_list[0]->destroy(gen_list[0]);
  } else {
    for (int i = 0; i < n_gen_list; ++i)
      if (gen_list[i]) gen_list[i]->destroy(gen_list[i]);
  }
  free(gen_list);
}

} // extern "C"
