// Growable list of owned pointers.
#include <cstdlib>

#include "utils/numerics_int.h"
#include "utils/utils_int.h"

extern "C" {

// Keeps appended pointers in an array that grows by one slot per append and frees them with the
// list, so items must come from malloc and be appended once.
morv_slist *_morv_slist_new(void) {
  auto *list = static_cast<morv_slist *>(_morv_alloc(sizeof(morv_slist)));
  list->items = nullptr;
  list->n_items = 0;
  return list;
}

// With a null list the item is not taken over and stays the caller's.
void _morv_slist_append(morv_slist *list, void *item) {
  if (list == nullptr) return;
  list->items = static_cast<void **>(
      _morv_realloc(list->items, static_cast<size_t>(list->n_items + 1) * sizeof(void *)));
  list->items[list->n_items++] = item;
}

void _morv_slist_free(morv_slist *list) {
  if (list == nullptr) return;
  for (int i = 0; i < list->n_items; ++i)
    if (list->items[i] != nullptr) free(list->items[i]);
  free(list->items);
  free(list);
}

} // extern "C"
