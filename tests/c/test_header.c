/* Compiled as C11: the public header is plain C, and a C program can use it. */
#include <math.h>
#include <morvel.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;
#define CHECK(cond)                                                 \
  do {                                                              \
    if (!(cond)) {                                                  \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                   \
    }                                                               \
  } while (0)

/* the infinity of the header is an ISO C constant expression */
static const double infinity = MORV_INFINITY;

static double half(void *state) {
  (void)state;
  return 0.5;
}

int main(void) {
  MORV_URNG *urng = morv_urng_new(half, NULL);
  CHECK(urng != NULL);
  CHECK(morv_urng_sample(urng) == 0.5);
  CHECK(strcmp(morv_get_strerror(MORV_ERR_NULL_POINTER), "invalid NULL pointer") == 0);
  morv_urng_free(urng);
  CHECK(isinf(infinity) && infinity > 0);
  /* a stream seeded with one 64-bit number, from C */
  MORV_URNG *a = morv_urng_rngstream_seed_new("c", UINT64_C(18446744073709551615));
  MORV_URNG *b = morv_urng_rngstream_seed_new(NULL, UINT64_MAX);
  CHECK(morv_urng_sample(a) == morv_urng_sample(b));
  morv_urng_free(a);
  morv_urng_free(b);
  if (failures == 0) printf("1 passed, 0 failed\n");
  return failures ? 1 : 0;
}
