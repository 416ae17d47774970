/* The reader of data files of samples: text, one observation per line. */
#ifndef MORVEL_READ_DATA_INT_H
#define MORVEL_READ_DATA_INT_H

#include "utils/utils_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* largest number of values per line */
#define MORV_READ_DATA_MAX_ENTRIES 1000

/* Reads a data file: every line that starts with a digit, ".", "+" or "-" is
   a data line and holds at least no_of_entries numbers (the first ones are
   read, the rest of the line is ignored); other lines (comments, blank lines,
   lines starting with a blank) are skipped; lines may be of any length.
   Stores the values, line after line, in a new array (the caller frees it) and
   returns the number of data lines. On failure (too many entries, file not
   readable, a number missing, no data line) it reports with identifier
   "read_data", leaves *array null and returns 0. */
int _morv_read_data(const char *filename, int no_of_entries, double **array);

#ifdef __cplusplus
}
#endif

#endif
