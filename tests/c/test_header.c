/* Compiled as C11: the public header is plain C, and a C program can use it. */
#include <morvel.h>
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
  if (failures == 0) printf("1 passed, 0 failed\n");
  return failures ? 1 : 0;
}
