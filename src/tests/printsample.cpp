// Prints a small sample of a generator in rows.
#include <vector>

#include "tests/tests_int.h"

namespace {
// Draws fresh variates and prints them at once, choosing the call and the format by the kind of
// generator. Univariate kinds fill n_rows lines of n_cols numbers, while vector kinds print one
// vector per line and ignore n_cols.
constexpr const char *kId = "Sample";
} // namespace

extern "C" void morv_test_printsample(MORV_GEN *gen, int n_rows, int n_cols, FILE *out) {
  if (gen == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return;
  }
  const unsigned kind = gen->method & MORV_METH_KIND_MASK;
  // Checked before the heading, so an unsupported kind prints nothing to out.
  if (!_morv_test_is_univariate(gen) && !_morv_test_is_vector(gen)) {
    _morv_error(kId, MORV_ERR_GENERIC, "method unknown!");
    return;
  }
  _morv_test_print(out, "\nSAMPLE: ");
  if (kind == MORV_METH_KIND_DISCR || kind == MORV_METH_KIND_CONT || kind == MORV_METH_KIND_CEMP) {
    for (int r = 0; r < n_rows; ++r) {
      for (int c = 0; c < n_cols; ++c) {
        if (kind == MORV_METH_KIND_DISCR)
          _morv_test_print(out, "%04d ", morv_sample_discr(gen));
        else
          _morv_test_print(out, "%8.5f ", morv_sample_cont(gen));
      }
      // The eight spaces line up the next row with the first, which follows the eight characters
      // of "SAMPLE: ".
      _morv_test_print(out, "\n        ");
    }
  } else {
    const int dim = morv_get_dimension(gen);
    // At least one element is kept because vec[0] is printed whatever the dimension.
    std::vector<double> vec(dim > 0 ? static_cast<size_t>(dim) : 1u);
    for (int r = 0; r < n_rows; ++r) {
      morv_sample_vec(gen, vec.data());
      _morv_test_print(out, "( %8.5f", vec[0]);
      for (int k = 1; k < dim; ++k)
        _morv_test_print(out, ", %8.5f", vec[static_cast<size_t>(k)]);
      _morv_test_print(out, " )\n        ");
    }
  }
  _morv_test_print(out, "\n");
}
