/** @file
 * C++ interface over the C library (C++17 and C++20, header only).
 *
 * Move-only owners for distributions, parameter objects, generators and
 * uniform generators; failures thrown as morvel::error with the code and the
 * library's own report; sampling one variate, arrays and vectors; any
 * standard uniform random bit generator as the library's uniform generator,
 * and the library's stream generator as a standard uniform random bit
 * generator.
 *
 * Reports: while a wrapper call that can fail runs (constructors, setters,
 * init, fill, sample, clone, reinit, ...), the reports of the library made by
 * the calling thread are captured for that thread; a call that fails throws
 * them as morvel::error, a call that succeeds hands its warnings on to the
 * error handler that was installed before. Reports of other threads go to
 * that handler as usual. When no wrapper call runs, the handler installed by
 * the caller is in place untouched. The caller must not replace the error
 * handler while wrapper calls run in other threads.
 *
 * Single draws (generator::operator()(), generator::sample_discr()) are not
 * wrapped in a capture, so that they cost what the C call costs: a draw that
 * fails throws morvel::error with the thread's error number, and reports made
 * while drawing one variate go to the installed handler.
 */
#ifndef MORVEL_HPP
#define MORVEL_HPP

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if __cplusplus >= 202002L && __has_include(<span>)
#include <span>
#endif
#if __cplusplus >= 202002L && __has_include(<concepts>)
#include <concepts>
#include <random>
#endif

#include "morvel.h"

#if defined(__cpp_lib_span) && __cpp_lib_span >= 202002L
/** Defined to 1 when the std::span overloads are available (C++20). */
#define MORVEL_HPP_HAVE_SPAN 1
#endif

/** The C++ interface of the library. */
namespace morvel {

/** One report of the library: the six arguments of an error handler. */
struct report {
  /** Identifier of the reporting object ("TDR.001", "normal", "URNG"); "" for none. */
  std::string objid;
  /** Source path of the report in the library, such as "src/methods/tdr_init"; "" for none. */
  std::string file;
  /** Source line of the report; 0 for none. */
  int line = 0;
  /** "error" or "warning". */
  std::string type;
  /** The error code, one of MORV_ERR_... */
  int code = MORV_OK;
  /** The reason text; may be empty. */
  std::string reason;
};

/**
 * The exception thrown by every wrapper call that fails. It carries the error
 * code and the report of the library that made the call fail.
 */
class error : public std::runtime_error {
public:
  /**
   * Makes the exception of a report.
   * @param r the report.
   */
  explicit error(report r)
      : std::runtime_error(compose(r)), report_(std::make_shared<const report>(std::move(r))) {}

  /**
   * Makes the exception of a failure that the library did not report itself.
   * @param code   the error code.
   * @param objid  identifier of the object concerned.
   * @param reason the reason text.
   */
  error(int code, std::string objid, std::string reason)
      : error(report{std::move(objid), "", 0, "error", code, std::move(reason)}) {}

  /** @return the error code, one of MORV_ERR_... */
  int code() const noexcept { return report_->code; }
  /** @return the identifier of the reporting object. */
  const std::string &objid() const noexcept { return report_->objid; }
  /** @return the library's source path of the report ("" when the wrapper made it). */
  const std::string &file() const noexcept { return report_->file; }
  /** @return the source line of the report (0 when the wrapper made it). */
  int line() const noexcept { return report_->line; }
  /** @return the reason text of the report. */
  const std::string &reason() const noexcept { return report_->reason; }
  /** @return the whole report. */
  const morvel::report &details() const noexcept { return *report_; }

  /**
   * The message of a report in one line, as the default handler would write
   * it: "<id>: [<type>] <file>:<line> - <message>: <reason>" (without the
   * place when there is none, without ": <reason>" for an empty reason).
   * @param r the report.
   * @return the text.
   */
  static std::string compose(const report &r) {
    std::string s = r.objid + ": [" + r.type + "] ";
    if (!r.file.empty()) s += r.file + ":" + std::to_string(r.line) + " ";
    s += "- ";
    s += morv_get_strerror(r.code);
    if (!r.reason.empty()) s += ": " + r.reason;
    return s;
  }

private:
  std::shared_ptr<const report> report_;
};

/** Internals of the interface; not for direct use. */
namespace detail {

/** @return the handler that was installed before the first running capture. */
inline std::atomic<MORV_ERROR_HANDLER *> &saved_handler() {
  static std::atomic<MORV_ERROR_HANDLER *> h{nullptr};
  return h;
}

/** @return the lock of the count of running captures and of the switch of handlers. */
inline std::mutex &capture_mutex() {
  static std::mutex m;
  return m;
}

/** @return the count of captures running in all threads. */
inline int &capture_depth() {
  static int depth = 0;
  return depth;
}

/** @return where the reports of this thread go while a capture runs; null otherwise. */
inline std::vector<report> *&thread_sink() {
  static thread_local std::vector<report> *sink = nullptr;
  return sink;
}

/**
 * The handler installed while captures run: a report of a thread inside a
 * capture is kept for it, any other goes to the caller's handler.
 * @param objid     identifier of the reporting object.
 * @param file      source path of the report.
 * @param line      source line.
 * @param errortype "error" or "warning".
 * @param errcode   the error code.
 * @param reason    the reason text.
 */
inline void capture_handler(const char *objid, const char *file, int line, const char *errortype,
                            int errcode, const char *reason) {
  if (std::vector<report> *sink = thread_sink()) {
    try {
      sink->push_back(report{objid ? objid : "", file ? file : "", line, errortype ? errortype : "",
                             errcode, reason ? reason : ""});
    } catch (...) {
      // out of memory: the report is lost, the error number is still set
    }
    return;
  }
  if (MORV_ERROR_HANDLER *h = saved_handler().load(std::memory_order_acquire))
    h(objid, file, line, errortype, errcode, reason);
}

/**
 * Scope of one wrapper call: captures the reports of this thread. The first
 * running capture of the process installs capture_handler(), the last one
 * puts the previous handler back.
 */
class capture {
public:
  capture() : outer_(thread_sink()) {
    {
      std::lock_guard<std::mutex> lock(capture_mutex());
      if (capture_depth()++ == 0)
        saved_handler().store(morv_set_error_handler(&capture_handler), std::memory_order_release);
    }
    thread_sink() = &reports_;
  }
  capture(const capture &) = delete;
  capture &operator=(const capture &) = delete;
  ~capture() {
    thread_sink() = outer_;
    std::lock_guard<std::mutex> lock(capture_mutex());
    if (--capture_depth() == 0)
      morv_set_error_handler(saved_handler().load(std::memory_order_acquire));
  }

  /** @return true when an error (not only warnings) was reported. */
  bool has_error() const {
    for (const report &r : reports_)
      if (r.type != "warning") return true;
    return false;
  }

  /** @return true when anything was reported. */
  bool has_reports() const { return !reports_.empty(); }

  /** Hands the reports of a call that succeeded on to the outer receiver. */
  void pass_on() {
    for (const report &r : reports_) {
      if (outer_) {
        outer_->push_back(r);
      } else if (MORV_ERROR_HANDLER *h = saved_handler().load(std::memory_order_acquire)) {
        h(r.objid.c_str(), r.file.c_str(), r.line, r.type.c_str(), r.code, r.reason.c_str());
      }
    }
    reports_.clear();
  }

  /**
   * Throws the failure: the last error reported, else the last warning, else
   * the given code with its message.
   * @param code  the code when nothing was reported.
   * @param objid the identifier when nothing was reported.
   */
  [[noreturn]] void fail(int code, const std::string &objid) const {
    for (auto it = reports_.rbegin(); it != reports_.rend(); ++it)
      if (it->type != "warning") throw error(*it);
    if (!reports_.empty()) throw error(reports_.back());
    throw error(code, objid, "");
  }

private:
  std::vector<report> reports_;
  std::vector<report> *outer_;
};

/**
 * Runs a C call that returns an object; throws when it returns null.
 * @param f     the call.
 * @param objid identifier for a failure without a report.
 * @return the object.
 */
template <class F> auto make_checked(F &&f, const char *objid) {
  capture c;
  auto *p = f();
  if (p == nullptr)
    c.fail(morv_get_errno() != MORV_OK ? morv_get_errno() : MORV_ERR_GENERIC, objid);
  c.pass_on();
  return p;
}

/**
 * Runs a C call that returns a status; throws when it is not MORV_OK.
 * @param f     the call.
 * @param objid identifier for a failure without a report.
 */
template <class F> void status_checked(F &&f, const char *objid) {
  capture c;
  int rc = f();
  if (rc != MORV_OK) c.fail(rc, objid);
  c.pass_on();
}

/** Engine type of a uniform generator held by reference or by value. */
template <class G> using engine_t = std::remove_cv_t<std::remove_reference_t<G>>;

/**
 * 53 uniformly random bits from an engine of any range.
 * @param e the engine.
 * @return the bits, below 2^53.
 */
template <class E> std::uint64_t bits53(E &e) {
  using R = typename E::result_type;
  constexpr std::uint64_t range = static_cast<std::uint64_t>(R(E::max() - E::min()));
  static_assert(range >= 1, "the engine must give at least two values");
  constexpr std::uint64_t mask53 = (std::uint64_t(1) << 53) - 1;
  if constexpr (range == ~std::uint64_t(0)) {
    return static_cast<std::uint64_t>(R(e() - E::min())) >> 11;
  } else {
    // whole bits per word: the largest power of two not above the count of values
    constexpr int bits = [] {
      int b = 0;
      while (b < 63 && (std::uint64_t(1) << (b + 1)) - 1 <= range)
        ++b;
      return b;
    }();
    constexpr std::uint64_t limit = std::uint64_t(1) << bits;
    std::uint64_t acc = 0;
    for (int have = 0; have < 53; have += bits) {
      std::uint64_t w = static_cast<std::uint64_t>(R(e() - E::min()));
      // words above the power of two are drawn again (never for ranges of
      // 2^k values); after 64 tries, probability below 2^-64, the low bits are used
      for (int tries = 0; w >= limit && tries < 64; ++tries)
        w = static_cast<std::uint64_t>(R(e() - E::min()));
      acc = (acc << bits) | (w & (limit - 1));
    }
    return acc & mask53;
  }
}

/**
 * A 53-bit word w as a double strictly inside (0,1): w / 2^53, and 2^-54 (the
 * middle of its cell) for w = 0. Every value is exact; an offset of half a
 * cell for all words would round the top word to 1.
 * @param w53 the word, below 2^53.
 * @return the number.
 */
inline double unit_open(std::uint64_t w53) {
  return w53 != 0 ? static_cast<double>(w53) * (1.0 / 9007199254740992.0)
                  : 1.0 / 18014398509481984.0;
}

/** The state of a wrapped engine: the engine itself or a reference to it. */
template <class G> struct engine_holder {
  /** The engine (a reference for an engine held by reference). */
  G engine;
};

/** Detects a seed(result_type) member. */
template <class E, class = void> struct has_seed : std::false_type {};
/** Detects a seed(result_type) member. */
template <class E>
struct has_seed<E, std::void_t<decltype(std::declval<E &>().seed(typename E::result_type{}))>>
    : std::true_type {};

/**
 * Sampling routine of a wrapped engine.
 * @param state the engine_holder.
 * @return a number in (0,1).
 */
template <class H> double engine_sample(void *state) {
  return unit_open(bits53(static_cast<H *>(state)->engine));
}

/**
 * Array routine of a wrapped engine: the numbers of as many single draws.
 * @param state the engine_holder.
 * @param x     the array.
 * @param n     its length.
 * @return the count written.
 */
template <class H> int engine_sample_array(void *state, double *x, int n) {
  auto &e = static_cast<H *>(state)->engine;
  for (int i = 0; i < n; ++i)
    x[i] = unit_open(bits53(e));
  return n < 0 ? 0 : n;
}

/**
 * Seeding routine of a wrapped engine with a seed() member.
 * @param state the engine_holder.
 * @param seed  the seed.
 */
template <class H> void engine_seed(void *state, unsigned long seed) {
  auto &e = static_cast<H *>(state)->engine;
  e.seed(static_cast<typename engine_t<decltype(e)>::result_type>(seed));
}

/**
 * Delete routine of a wrapped engine.
 * @param state the engine_holder.
 */
template <class H> void engine_delete(void *state) { delete static_cast<H *>(state); }

/**
 * Owner of a C object: frees it with Free when it goes, moves but never
 * copies.
 */
template <class T, void (*Free)(T *)> class handle {
public:
  /** An empty owner. */
  handle() noexcept = default;
  /** @param p the object to own. */
  explicit handle(T *p) noexcept : p_(p) {}
  /** @param other the owner to take over; left empty. */
  handle(handle &&other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  /**
   * @param other the owner to take over; left empty.
   * @return this.
   */
  handle &operator=(handle &&other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  /** Frees the object. */
  ~handle() { reset(); }
  /** @return the object. */
  T *get() const noexcept { return p_; }
  /** @return the object, no longer owned. */
  T *release() noexcept { return std::exchange(p_, nullptr); }
  /** Frees the object now. */
  void reset() noexcept {
    if (p_) Free(p_);
    p_ = nullptr;
  }

private:
  T *p_ = nullptr;
};

/** Kind of a generator, from its distribution. */
enum class kind { cont, discr, vec, matr, other };

/**
 * @param g the generator.
 * @return its kind.
 */
inline kind kind_of(const MORV_GEN *g) {
  const MORV_DISTR *d = g ? morv_get_distr(g) : nullptr;
  if (!d) return kind::other;
  if (morv_distr_is_cont(d) || morv_distr_is_cemp(d)) return kind::cont;
  if (morv_distr_is_discr(d)) return kind::discr;
  if (morv_distr_is_cvec(d) || morv_distr_is_cvemp(d)) return kind::vec;
  if (morv_distr_is_matr(d)) return kind::matr;
  return kind::other;
}

} // namespace detail

/**
 * A uniform generator object (MORV_URNG), owned or borrowed. Generators and
 * parameter objects borrow it: it must outlive every generator that draws
 * from it.
 */
class urng {
public:
  /** An empty object. */
  urng() noexcept = default;

  /**
   * Takes a C uniform generator object.
   * @param u     the object.
   * @param owned true: this frees it with morv_urng_free(); false: borrowed.
   */
  explicit urng(MORV_URNG *u, bool owned = true) noexcept : u_(u), owned_(owned) {}

  /** @param other the object to take over; left empty. */
  urng(urng &&other) noexcept : u_(std::exchange(other.u_, nullptr)), owned_(other.owned_) {}

  /**
   * Takes over another object; frees the one held before.
   * @param other the object to take over; left empty.
   * @return this.
   */
  urng &operator=(urng &&other) noexcept {
    if (this != &other) {
      reset_object();
      u_ = std::exchange(other.u_, nullptr);
      owned_ = other.owned_;
    }
    return *this;
  }
  urng(const urng &) = delete;
  urng &operator=(const urng &) = delete;

  /** Frees the object when owned. */
  ~urng() { reset_object(); }

  /**
   * Wraps a standard uniform random bit generator (std::mt19937_64, say) as
   * the library's uniform generator. Each number takes 53 random bits of the
   * engine (the top bits of one word of a 64-bit engine, or as many words as
   * needed) and lies strictly inside (0,1): w / 2^53 for the bits w, and
   * 2^-54 for w = 0. The
   * object has an array routine, so bulk sampling draws in blocks, and a
   * seeding routine when the engine has seed(result_type).
   * @param g the engine: an lvalue is held by reference (it must outlive the
   *          object), an rvalue is moved into the object.
   * @return the owning object.
   * @throws error when the object cannot be made.
   */
  template <class G> static urng from(G &&g) {
    using E = detail::engine_t<G>;
#if defined(__cpp_lib_concepts)
    static_assert(std::uniform_random_bit_generator<E>,
                  "urng::from needs a uniform random bit generator");
#endif
    static_assert(std::is_unsigned<typename E::result_type>::value,
                  "urng::from needs a uniform random bit generator");
    using H = detail::engine_holder<std::conditional_t<std::is_lvalue_reference<G>::value, E &, E>>;
    auto holder = std::make_unique<H>(H{std::forward<G>(g)});
    MORV_URNG *u = detail::make_checked(
        [&] { return morv_urng_new(&detail::engine_sample<H>, holder.get()); }, "URNG");
    morv_urng_set_sample_array(u, &detail::engine_sample_array<H>);
    if constexpr (detail::has_seed<E>::value) morv_urng_set_seed(u, &detail::engine_seed<H>);
    morv_urng_set_delete(u, &detail::engine_delete<H>);
    holder.release();
    return urng(u, true);
  }

  /**
   * A borrowed view of the library's main default uniform generator.
   * @return the view (not freed).
   */
  static urng main_default() { return urng(morv_get_default_urng(), false); }

  /**
   * Draws one uniform number.
   * @return a number in (0,1).
   */
  double uniform() { return morv_urng_sample(get_or_throw()); }

  /**
   * Seeds the generator.
   * @param seed the seed.
   * @throws error MORV_ERR_URNG_MISSING without a seeding routine.
   */
  void seed(unsigned long seed) {
    detail::status_checked([&] { return morv_urng_seed(get_or_throw(), seed); }, "URNG");
  }

  /**
   * Back to the start of the stream (or to the last seed).
   * @throws error MORV_ERR_URNG_MISSING when the generator cannot be reset.
   */
  void reset() {
    detail::status_checked([&] { return morv_urng_reset(get_or_throw()); }, "URNG");
  }

  /**
   * Jumps to the start of the next substream.
   * @throws error MORV_ERR_URNG_MISSING without substreams.
   */
  void next_substream() {
    detail::status_checked([&] { return morv_urng_nextsub(get_or_throw()); }, "URNG");
  }

  /**
   * Back to the start of the current substream.
   * @throws error MORV_ERR_URNG_MISSING without substreams.
   */
  void reset_substream() {
    detail::status_checked([&] { return morv_urng_resetsub(get_or_throw()); }, "URNG");
  }

  /** @return the C object (still held by this). */
  MORV_URNG *get() const noexcept { return u_; }

  /**
   * Gives up the C object.
   * @return the object, which the caller now frees (when it was owned).
   */
  MORV_URNG *release() noexcept { return std::exchange(u_, nullptr); }

  /** @return true when an object is held. */
  explicit operator bool() const noexcept { return u_ != nullptr; }

protected:
  /** @return the C object; throws error MORV_ERR_NULL_POINTER when empty. */
  MORV_URNG *get_or_throw() const {
    if (!u_) throw error(MORV_ERR_NULL_POINTER, "URNG", "empty uniform generator");
    return u_;
  }

private:
  void reset_object() noexcept {
    if (u_ && owned_) morv_urng_free(u_);
    u_ = nullptr;
  }
  MORV_URNG *u_ = nullptr;
  bool owned_ = true;
};

/**
 * The library's combined multiple-recursive stream generator, both as the
 * library's uniform generator (pass it where a urng is taken) and as a
 * standard uniform random bit generator, so that it drives std::
 * distributions too: each call gives 32 bits made from one number of the
 * stream.
 */
class stream : public urng {
public:
  /** Type of the integers given by operator()(). */
  using result_type = std::uint32_t;

  /**
   * A stream expanded from one 64-bit seed, independent of the order in which
   * streams are made; morv_urng_seed() on it restarts it with another seed.
   * @param seed the seed.
   * @param name its name for printing.
   * @throws error when it cannot be made.
   */
  explicit stream(std::uint64_t seed, const char *name = "stream")
      : urng(detail::make_checked([&] { return morv_urng_rngstream_seed_new(name, seed); }, "URNG"),
             true) {}

  /**
   * The next stream after the package seed (the n-th one made in a process
   * is the same in every run when made in the same order).
   * @param name its name for printing.
   * @return the stream.
   * @throws error when it cannot be made.
   */
  static stream next(const char *name = "stream") {
    return stream(detail::make_checked([&] { return morv_urng_rngstream_new(name); }, "URNG"));
  }

  /** @return the smallest value of operator()(), 0. */
  static constexpr result_type min() { return 0; }
  /** @return the largest value of operator()(), 2^32 - 1. */
  static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

  /** @return 32 bits: the next number u of the stream, as floor(u * 2^32). */
  result_type operator()() {
    return static_cast<result_type>(morv_urng_sample(get()) * 4294967296.0);
  }

private:
  explicit stream(MORV_URNG *u) : urng(u, true) {}
};

#if defined(__cpp_lib_concepts)
static_assert(std::uniform_random_bit_generator<stream>,
              "the stream generator is a uniform random bit generator");
#endif

/** A distribution object (MORV_DISTR), owned. */
class distribution {
public:
  /** An empty object. */
  distribution() noexcept = default;

  /**
   * Takes ownership of a C distribution object.
   * @param d the object, freed with morv_distr_free() by this.
   */
  explicit distribution(MORV_DISTR *d) noexcept : d_(d) {}

  /** @param other the object to take over; left empty. */
  distribution(distribution &&other) noexcept = default;

  /**
   * Takes over another object; frees the one held before.
   * @param other the object to take over; left empty.
   * @return this.
   */
  distribution &operator=(distribution &&other) noexcept = default;

  /**
   * A copy (morv_distr_clone()).
   * @return the copy, owned by the result.
   * @throws error when the copy fails (an empty object, say).
   */
  distribution clone() const {
    return distribution(detail::make_checked([&] { return morv_distr_clone(d_.get()); }, "clone"));
  }

  /** @return the name of the distribution ("" for none). */
  std::string name() const {
    const char *n = d_.get() ? morv_distr_get_name(d_.get()) : nullptr;
    return n ? n : "";
  }

  /** @return the dimension (1 for univariate distributions). */
  int dim() const { return d_.get() ? morv_distr_get_dim(d_.get()) : 0; }

  /** @return the C object (still owned by this). */
  MORV_DISTR *get() const noexcept { return d_.get(); }

  /**
   * Gives up ownership.
   * @return the object, which the caller frees with morv_distr_free().
   */
  MORV_DISTR *release() noexcept { return d_.release(); }

  /** @return true when an object is held. */
  explicit operator bool() const noexcept { return d_.get() != nullptr; }

private:
  detail::handle<MORV_DISTR, &morv_distr_free> d_;
};

/**
 * Maker of a standard family: morvel::normal(mu, sigma) calls
 * morv_distr_normal() with the parameters in order.
 * @tparam Make the family's C constructor.
 */
template <MORV_DISTR *(*Make)(const double *, int)> struct family {
  /**
   * Makes the distribution.
   * @param params the family's parameters (none for the defaults).
   * @return the distribution.
   * @throws error with the family's report for invalid parameters.
   */
  template <class... P> distribution operator()(P... params) const {
    static_assert((std::is_arithmetic<P>::value && ...), "parameters are numbers");
    const double v[] = {static_cast<double>(params)..., 0.0};
    return distribution(detail::make_checked(
        [&] { return Make(sizeof...(P) ? v : nullptr, static_cast<int>(sizeof...(P))); },
        "distribution"));
  }

  /**
   * Makes the distribution from a list of parameters.
   * @param params the parameters.
   * @return the distribution.
   * @throws error with the family's report for invalid parameters.
   */
  distribution operator()(const std::vector<double> &params) const {
    return distribution(detail::make_checked(
        [&] {
          return Make(params.empty() ? nullptr : params.data(), static_cast<int>(params.size()));
        },
        "distribution"));
  }
};

/** The beta family (morv_distr_beta()). */
inline constexpr family<&morv_distr_beta> beta{};
/** The Burr family (morv_distr_burr()). */
inline constexpr family<&morv_distr_burr> burr{};
/** The Cauchy family (morv_distr_cauchy()). */
inline constexpr family<&morv_distr_cauchy> cauchy{};
/** The chi family (morv_distr_chi()). */
inline constexpr family<&morv_distr_chi> chi{};
/** The chi-square family (morv_distr_chisquare()). */
inline constexpr family<&morv_distr_chisquare> chisquare{};
/** The exponential family (morv_distr_exponential()). */
inline constexpr family<&morv_distr_exponential> exponential{};
/** The gamma family (morv_distr_gamma()). */
inline constexpr family<&morv_distr_gamma> gamma{};
/** The generalised inverse Gaussian family (morv_distr_gig()). */
inline constexpr family<&morv_distr_gig> gig{};
/** The Laplace family (morv_distr_laplace()). */
inline constexpr family<&morv_distr_laplace> laplace{};
/** The logistic family (morv_distr_logistic()). */
inline constexpr family<&morv_distr_logistic> logistic{};
/** The lognormal family (morv_distr_lognormal()). */
inline constexpr family<&morv_distr_lognormal> lognormal{};
/** The Lomax family (morv_distr_lomax()). */
inline constexpr family<&morv_distr_lomax> lomax{};
/** The normal family (morv_distr_normal()). */
inline constexpr family<&morv_distr_normal> normal{};
/** The Pareto family (morv_distr_pareto()). */
inline constexpr family<&morv_distr_pareto> pareto{};
/** The power-exponential family (morv_distr_powerexponential()). */
inline constexpr family<&morv_distr_powerexponential> powerexponential{};
/** The Rayleigh family (morv_distr_rayleigh()). */
inline constexpr family<&morv_distr_rayleigh> rayleigh{};
/** The slash family (morv_distr_slash()). */
inline constexpr family<&morv_distr_slash> slash{};
/** The Student t family (morv_distr_student()). */
inline constexpr family<&morv_distr_student> student{};
/** The triangular family (morv_distr_triangular()). */
inline constexpr family<&morv_distr_triangular> triangular{};
/** The uniform family (morv_distr_uniform()). */
inline constexpr family<&morv_distr_uniform> uniform{};
/** The Weibull family (morv_distr_weibull()). */
inline constexpr family<&morv_distr_weibull> weibull{};
/** The binomial family (morv_distr_binomial()). */
inline constexpr family<&morv_distr_binomial> binomial{};
/** The geometric family (morv_distr_geometric()). */
inline constexpr family<&morv_distr_geometric> geometric{};
/** The hypergeometric family (morv_distr_hypergeometric()). */
inline constexpr family<&morv_distr_hypergeometric> hypergeometric{};
/** The logarithmic family (morv_distr_logarithmic()). */
inline constexpr family<&morv_distr_logarithmic> logarithmic{};
/** The negative binomial family (morv_distr_negativebinomial()). */
inline constexpr family<&morv_distr_negativebinomial> negativebinomial{};
/** The Poisson family (morv_distr_poisson()). */
inline constexpr family<&morv_distr_poisson> poisson{};
/** The Zipf family (morv_distr_zipf()). */
inline constexpr family<&morv_distr_zipf> zipf{};

class generator;

/**
 * A parameter object (MORV_PAR), owned until init() consumes it. Setters
 * return the object itself, so they chain.
 * @tparam Derived the method's own parameter class (for chaining).
 */
template <class Derived> class basic_parameters {
public:
  /**
   * Takes ownership of a C parameter object.
   * @param p    the object; freed with morv_par_free() unless consumed.
   * @param keep a distribution that p borrows, kept alive until init() (and
   *             by the generator afterwards); may be empty.
   */
  explicit basic_parameters(MORV_PAR *p, distribution keep = {}) noexcept
      : keep_(keep ? std::make_shared<distribution>(std::move(keep)) : nullptr), p_(p) {}

  /** @param other the object to take over; left empty. */
  basic_parameters(basic_parameters &&other) noexcept = default;

  /**
   * Takes over another object; frees the one held before.
   * @param other the object to take over; left empty.
   * @return this.
   */
  basic_parameters &operator=(basic_parameters &&other) noexcept {
    if (this != &other) {
      p_.reset(); // before the distribution it borrows
      keep_ = std::move(other.keep_);
      p_ = std::move(other.p_);
    }
    return *this;
  }

  /**
   * Calls any setter of the C interface on the object.
   * @param setter the C setter, such as morv_tdr_set_c.
   * @param args   its arguments after the parameter object.
   * @return this.
   * @throws error with the setter's report when it does not return MORV_OK
   *         (a rejected value keeps the previous one).
   */
  template <class... S, class... A> Derived &set(int (*setter)(MORV_PAR *, S...), A &&...args) {
    MORV_PAR *p = get_or_throw();
    detail::status_checked([&] { return setter(p, std::forward<A>(args)...); }, "set");
    return self();
  }

  /**
   * Draws from another uniform generator (morv_set_urng()).
   * @param u the uniform generator, borrowed: it must outlive the generator.
   * @return this.
   * @throws error on failure.
   */
  Derived &use_urng(urng &u) { return set(&morv_set_urng, u.get()); }

  /**
   * Whether the generator copies the distribution (on by default). Off, the
   * distribution must outlive the generator.
   * @param on true to copy.
   * @return this.
   * @throws error on failure.
   */
  Derived &private_copy(bool on) { return set(&morv_set_use_distr_privatecopy, on ? 1 : 0); }

  /**
   * Builds the generator (morv_init()). The parameter object is consumed in
   * every case, also when the set-up fails.
   * @return the generator.
   * @throws error with the method's report when the set-up fails.
   */
  generator init();

  /** @return the C object (still owned by this); null after init(). */
  MORV_PAR *get() const noexcept { return p_.get(); }

  /**
   * Gives up ownership.
   * @return the object, which the caller passes to morv_init() or frees with
   *         morv_par_free().
   */
  MORV_PAR *release() noexcept { return p_.release(); }

protected:
  /** @return the C object; throws error MORV_ERR_NULL_POINTER when empty. */
  MORV_PAR *get_or_throw() const {
    if (!p_.get()) throw error(MORV_ERR_NULL_POINTER, "par", "empty or consumed parameter object");
    return p_.get();
  }
  /** @return this as the method's class. */
  Derived &self() { return static_cast<Derived &>(*this); }

private:
  // the distribution is declared first so that it goes last
  std::shared_ptr<distribution> keep_;
  detail::handle<MORV_PAR, &morv_par_free> p_;
};

/** Parameter object of a method without setters of its own in this interface. */
class parameters : public basic_parameters<parameters> {
public:
  using basic_parameters<parameters>::basic_parameters;
};

/** Parameter object of transformed density rejection (TDR). */
class tdr_parameters : public basic_parameters<tdr_parameters> {
public:
  using basic_parameters<tdr_parameters>::basic_parameters;
  /** @return this, with variant GW (morv_tdr_set_variant_gw()). */
  tdr_parameters &variant_gw() { return set(&morv_tdr_set_variant_gw); }
  /** @return this, with variant PS (morv_tdr_set_variant_ps()). */
  tdr_parameters &variant_ps() { return set(&morv_tdr_set_variant_ps); }
  /** @return this, with variant IA (morv_tdr_set_variant_ia()). */
  tdr_parameters &variant_ia() { return set(&morv_tdr_set_variant_ia); }
  /**
   * @param c the parameter of the transformation (morv_tdr_set_c()).
   * @return this.
   */
  tdr_parameters &c(double c) { return set(&morv_tdr_set_c, c); }
  /**
   * @param n the largest number of intervals (morv_tdr_set_max_intervals()).
   * @return this.
   */
  tdr_parameters &max_intervals(int n) { return set(&morv_tdr_set_max_intervals, n); }
  /**
   * @param on verify mode (morv_tdr_set_verify()).
   * @return this.
   */
  tdr_parameters &verify(bool on) { return set(&morv_tdr_set_verify, on ? 1 : 0); }
  /**
   * @param on pedantic mode (morv_tdr_set_pedantic()).
   * @return this.
   */
  tdr_parameters &pedantic(bool on) { return set(&morv_tdr_set_pedantic, on ? 1 : 0); }
};

/**
 * Maker of a method's parameter object: morvel::tdr(d) calls morv_tdr_new().
 * @tparam Par the parameter class.
 * @tparam New the method's C constructor.
 */
template <class Par, MORV_PAR *(*New)(const MORV_DISTR *)> struct method {
  /**
   * @param d the distribution, borrowed: it must outlive init() (and the
   *          generator, when the private copy is switched off).
   * @return the parameter object.
   * @throws error with the method's report when the distribution does not fit.
   */
  Par operator()(const distribution &d) const {
    return Par(detail::make_checked([&] { return New(d.get()); }, "par"));
  }

  /**
   * @param d the distribution, taken over: the parameter object and then the
   *          generator keep it alive.
   * @return the parameter object.
   * @throws error with the method's report when the distribution does not fit.
   */
  Par operator()(distribution &&d) const {
    MORV_PAR *p = detail::make_checked([&] { return New(d.get()); }, "par");
    return Par(p, std::move(d));
  }
};

/** Automatic ratio-of-uniforms (morv_arou_new()). */
inline constexpr method<parameters, &morv_arou_new> arou{};
/** Adaptive rejection sampling on the log scale (morv_ars_new()). */
inline constexpr method<parameters, &morv_ars_new> ars{};
/** Special generators of the standard families (morv_cstd_new()). */
inline constexpr method<parameters, &morv_cstd_new> cstd{};
/** Special generators of the standard discrete families (morv_dstd_new()). */
inline constexpr method<parameters, &morv_dstd_new> dstd{};
/** Discrete automatic rejection inversion (morv_dari_new()). */
inline constexpr method<parameters, &morv_dari_new> dari{};
/** Alias-urn method (morv_dau_new()). */
inline constexpr method<parameters, &morv_dau_new> dau{};
/** Guide table method (morv_dgt_new()). */
inline constexpr method<parameters, &morv_dgt_new> dgt{};
/** Discrete simple ratio-of-uniforms (morv_dsrou_new()). */
inline constexpr method<parameters, &morv_dsrou_new> dsrou{};
/** Discrete sequential search (morv_dss_new()). */
inline constexpr method<parameters, &morv_dss_new> dss{};
/** Kernel smoothing of a sample (morv_empk_new()). */
inline constexpr method<parameters, &morv_empk_new> empk{};
/** Linear interpolation of the empirical distribution function (morv_empl_new()). */
inline constexpr method<parameters, &morv_empl_new> empl{};
/** Hermite interpolation inversion (morv_hinv_new()). */
inline constexpr method<parameters, &morv_hinv_new> hinv{};
/** Histogram (morv_hist_new()). */
inline constexpr method<parameters, &morv_hist_new> hist{};
/** Hazard rate, bounded (morv_hrb_new()). */
inline constexpr method<parameters, &morv_hrb_new> hrb{};
/** Hazard rate, decreasing (morv_hrd_new()). */
inline constexpr method<parameters, &morv_hrd_new> hrd{};
/** Hazard rate, increasing (morv_hri_new()). */
inline constexpr method<parameters, &morv_hri_new> hri{};
/** Special generator of the multinormal family (morv_mvstd_new()). */
inline constexpr method<parameters, &morv_mvstd_new> mvstd{};
/** Numerical inversion (morv_ninv_new()). */
inline constexpr method<parameters, &morv_ninv_new> ninv{};
/** Naive ratio-of-uniforms (morv_nrou_new()). */
inline constexpr method<parameters, &morv_nrou_new> nrou{};
/** Simple ratio-of-uniforms (morv_srou_new()). */
inline constexpr method<parameters, &morv_srou_new> srou{};
/** Simple universal rejection (morv_ssr_new()). */
inline constexpr method<parameters, &morv_ssr_new> ssr{};
/** Table method for piecewise monotone densities (morv_tabl_new()). */
inline constexpr method<parameters, &morv_tabl_new> tabl{};
/** Transformed density rejection (morv_tdr_new()). */
inline constexpr method<tdr_parameters, &morv_tdr_new> tdr{};
/** Transformed density rejection with three points (morv_utdr_new()). */
inline constexpr method<parameters, &morv_utdr_new> utdr{};
/** Inverse transformed density rejection for a pole (morv_itdr_new()). */
inline constexpr method<parameters, &morv_itdr_new> itdr{};

/** A generator object (MORV_GEN), owned. */
class generator {
public:
  /** An empty object. */
  generator() noexcept = default;

  /**
   * Takes ownership of a C generator object.
   * @param g    the generator, freed with morv_free() by this.
   * @param keep a distribution the generator may use, kept alive with it.
   */
  explicit generator(MORV_GEN *g, std::shared_ptr<distribution> keep = nullptr) noexcept
      : keep_(std::move(keep)), g_(g), kind_(detail::kind_of(g)) {}

  /** @param other the generator to take over; left empty. */
  generator(generator &&other) noexcept
      : keep_(std::move(other.keep_)), g_(std::move(other.g_)),
        kind_(std::exchange(other.kind_, detail::kind::other)) {}

  /**
   * Takes over another generator; frees the one held before.
   * @param other the generator to take over; left empty.
   * @return this.
   */
  generator &operator=(generator &&other) noexcept {
    if (this != &other) {
      g_.reset(); // before the distribution it may use
      keep_ = std::move(other.keep_);
      g_ = std::move(other.g_);
      kind_ = std::exchange(other.kind_, detail::kind::other);
    }
    return *this;
  }

  /**
   * A copy in the same state (morv_gen_clone()); it draws from the same
   * uniform generator.
   * @return the copy.
   * @throws error when the copy fails.
   */
  generator clone() const {
    return generator(detail::make_checked([&] { return morv_gen_clone(g_.get()); }, "clone"),
                     keep_);
  }

  /**
   * Draws one variate of a continuous univariate (or empirical) generator.
   * @return the variate.
   * @throws error when the generator is of another kind or cannot sample
   *         (code: the thread's error number, MORV_ERR_GEN_CONDITION for a
   *         generator whose reinitialisation failed).
   */
  double operator()() {
    if (kind_ != detail::kind::cont) wrong_kind("continuous univariate");
    double x = morv_sample_cont(g_.get());
    if (!std::isfinite(x)) draw_failed();
    return x;
  }

  /**
   * Draws one random vector of a multivariate generator.
   * @param v receives the vector; resized to the dimension.
   * @throws error when the generator is of another kind or cannot sample.
   */
  void operator()(std::vector<double> &v) {
    if (kind_ != detail::kind::vec) wrong_kind("multivariate");
    v.resize(static_cast<std::size_t>(morv_get_dimension(g_.get())));
    if (morv_sample_vec(g_.get(), v.data()) != MORV_OK) draw_failed();
  }

#ifdef MORVEL_HPP_HAVE_SPAN
  /**
   * Draws one random vector of a multivariate generator.
   * @param v receives the vector; its size must be the dimension.
   * @throws error when the generator is of another kind, the size is wrong
   *         (MORV_ERR_ARG_DOMAIN) or it cannot sample.
   */
  void operator()(std::span<double> v) {
    if (kind_ != detail::kind::vec) wrong_kind("multivariate");
    if (v.size() != static_cast<std::size_t>(morv_get_dimension(g_.get())))
      throw error(MORV_ERR_ARG_DOMAIN, genid(), "vector size is not the dimension");
    if (morv_sample_vec(g_.get(), v.data()) != MORV_OK) draw_failed();
  }
#endif

  /**
   * Draws one variate of a discrete generator. Resets the thread's error
   * number first, to tell a failed draw from a variate 0.
   * @return the variate.
   * @throws error when the generator is of another kind or cannot sample.
   */
  int sample_discr() {
    if (kind_ != detail::kind::discr) wrong_kind("discrete");
    morv_reset_errno();
    int k = morv_sample_discr(g_.get());
    if (k == 0 && morv_get_errno() == MORV_ERR_GEN_CONDITION) draw_failed();
    return k;
  }

  /**
   * Fills an array with variates by bulk sampling: n values of a continuous
   * generator, or n / dimension vectors of a multivariate one. The values are
   * those of as many single draws.
   * @param x the array.
   * @param n its length (a multiple of the dimension for vectors).
   * @throws error when the generator is of another kind, n does not fit the
   *         dimension (MORV_ERR_ARG_DOMAIN) or sampling reports an error.
   */
  void fill(double *x, std::size_t n) {
    if (kind_ == detail::kind::cont) {
      bulk([&] { return morv_sample_cont_array(g_.get(), x, n); });
    } else if (kind_ == detail::kind::vec) {
      const std::size_t d = static_cast<std::size_t>(morv_get_dimension(g_.get()));
      if (d == 0 || n % d != 0)
        throw error(MORV_ERR_ARG_DOMAIN, genid(), "length is not a multiple of the dimension");
      bulk([&] { return morv_sample_vec_array(g_.get(), x, n / d); });
    } else {
      wrong_kind("continuous");
    }
  }

  /**
   * Fills an array with variates of a discrete generator by bulk sampling.
   * @param k the array.
   * @param n its length.
   * @throws error when the generator is not discrete or sampling reports an
   *         error.
   */
  void fill(int *k, std::size_t n) {
    if (kind_ != detail::kind::discr) wrong_kind("discrete");
    bulk([&] { return morv_sample_discr_array(g_.get(), k, n); });
  }

  /**
   * Fills a vector with variates (see fill(double *, std::size_t)).
   * @param x the vector; every entry is written.
   * @throws error as fill(double *, std::size_t).
   */
  void fill(std::vector<double> &x) { fill(x.data(), x.size()); }

  /**
   * Fills a vector with discrete variates (see fill(int *, std::size_t)).
   * @param k the vector; every entry is written.
   * @throws error as fill(int *, std::size_t).
   */
  void fill(std::vector<int> &k) { fill(k.data(), k.size()); }

#ifdef MORVEL_HPP_HAVE_SPAN
  /**
   * Fills a span with variates (see fill(double *, std::size_t)).
   * @param x the span; every entry is written.
   * @throws error as fill(double *, std::size_t).
   */
  void fill(std::span<double> x) { fill(x.data(), x.size()); }

  /**
   * Fills a span with discrete variates (see fill(int *, std::size_t)).
   * @param k the span; every entry is written.
   * @throws error as fill(int *, std::size_t).
   */
  void fill(std::span<int> k) { fill(k.data(), k.size()); }
#endif

  /**
   * Draws n variates of a continuous generator, or n vectors of a
   * multivariate one (one after another, n times the dimension values).
   * @param n the count.
   * @return the values.
   * @throws error as fill(double *, std::size_t).
   */
  std::vector<double> sample(std::size_t n) {
    std::size_t len = n;
    if (kind_ == detail::kind::vec) len *= static_cast<std::size_t>(morv_get_dimension(g_.get()));
    std::vector<double> x(len);
    fill(x.data(), len);
    return x;
  }

  /**
   * Draws n variates of a discrete generator.
   * @param n the count.
   * @return the values.
   * @throws error as fill(int *, std::size_t).
   */
  std::vector<int> sample_discr(std::size_t n) {
    std::vector<int> k(n);
    fill(k.data(), n);
    return k;
  }

  /**
   * Rebuilds the generator after its distribution changed (morv_reinit()).
   * @throws error with the method's report when it fails; the generator then
   *         cannot sample until a reinitialisation succeeds.
   */
  void reinit() {
    detail::status_checked([&] { return morv_reinit(g_.get()); }, "reinit");
  }

  /**
   * Draws from another uniform generator from now on (morv_chg_urng()).
   * @param u the uniform generator, borrowed: it must outlive the generator.
   * @throws error on failure.
   */
  void change_urng(urng &u) {
    detail::make_checked([&] { return morv_chg_urng(g_.get(), u.get()); }, "URNG");
  }

  /**
   * Seeds the generator's uniform generator (morv_gen_seed()).
   * @param seed the seed.
   * @throws error MORV_ERR_URNG_MISSING when it cannot be seeded.
   */
  void seed(unsigned long seed) {
    detail::status_checked([&] { return morv_gen_seed(g_.get(), seed); }, "URNG");
  }

  /**
   * Resets the generator's uniform generator (morv_gen_reset()).
   * @throws error MORV_ERR_URNG_MISSING when it cannot be reset.
   */
  void reset() {
    detail::status_checked([&] { return morv_gen_reset(g_.get()); }, "URNG");
  }

  /** @return the generator's identifier, such as "TDR.001" ("" for none). */
  std::string genid() const {
    const char *id = g_.get() ? morv_get_genid(g_.get()) : nullptr;
    return id ? id : "";
  }

  /** @return the dimension of the generator's distribution. */
  int dimension() const { return g_.get() ? morv_get_dimension(g_.get()) : 0; }

  /**
   * The information text of the generator (morv_gen_info()).
   * @param help true adds the parameters and hints.
   * @return the text ("" for a method without one).
   */
  std::string info(bool help = false) {
    const char *t = g_.get() ? morv_gen_info(g_.get(), help ? 1 : 0) : nullptr;
    return t ? t : "";
  }

  /** @return the C object (still owned by this). */
  MORV_GEN *get() const noexcept { return g_.get(); }

  /**
   * Gives up ownership.
   * @return the generator, which the caller frees with morv_free().
   */
  MORV_GEN *release() noexcept {
    kind_ = detail::kind::other;
    return g_.release();
  }

  /** @return true when a generator is held. */
  explicit operator bool() const noexcept { return g_.get() != nullptr; }

private:
  [[noreturn]] void wrong_kind(const char *wanted) const {
    if (!g_.get()) throw error(MORV_ERR_NULL_POINTER, "", "empty generator");
    throw error(MORV_ERR_GEN_INVALID, genid(), std::string("not a ") + wanted + " generator");
  }
  [[noreturn]] void draw_failed() const {
    int code = morv_get_errno();
    throw error(code != MORV_OK ? code : MORV_ERR_GEN_SAMPLING, genid(),
                "the generator cannot sample");
  }
  template <class F> void bulk(F &&f) {
    detail::capture c;
    int rc = f();
    if (c.has_error() || (rc != MORV_OK && !c.has_reports())) c.fail(rc, genid());
    c.pass_on();
  }

  // the distribution is declared first so that it goes last
  std::shared_ptr<distribution> keep_;
  detail::handle<MORV_GEN, &morv_free> g_;
  detail::kind kind_ = detail::kind::other;
};

template <class Derived> generator basic_parameters<Derived>::init() {
  MORV_PAR *p = release();
  if (!p) throw error(MORV_ERR_NULL_POINTER, "init", "empty or consumed parameter object");
  // morv_init() consumes the parameter object also when it fails
  MORV_GEN *g = detail::make_checked([&] { return morv_init(p); }, "init");
  return generator(g, std::move(keep_));
}

/**
 * Builds the generator of a parameter object (see basic_parameters::init()).
 * @param par the parameter object, consumed.
 * @return the generator.
 * @throws error with the method's report when the set-up fails.
 */
template <class Derived> generator init(basic_parameters<Derived> &&par) { return par.init(); }

} // namespace morvel

#endif
