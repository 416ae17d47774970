/** @file
 * MORVEL: non-uniform random variate generation. The public C interface. */
#ifndef MORVEL_H
#define MORVEL_H

#include "morvel/types.h"
#include "morvel/error.h"
#include "morvel/urng.h"
#include "morvel/rngstream.h"
#include "morvel/urng_builtin.h"
#include "morvel/distr.h"
#include "morvel/distr_cont.h"
#include "morvel/distr_discr.h"
#include "morvel/distr_cvec.h"
#include "morvel/distr_emp.h"
#include "morvel/distr_str.h"
#include "morvel/distr_derived.h"
#include "morvel/distributions.h"
#include "morvel/methods.h"
#include "morvel/bulk.h"
#include "morvel/unif.h"
#include "morvel/tdr.h"
#include "morvel/arou.h"
#include "morvel/tabl.h"
#include "morvel/srou.h"
#include "morvel/ssr.h"
#include "morvel/nrou.h"
#include "morvel/dgt.h"
#include "morvel/dau.h"
#include "morvel/dari.h"
#include "morvel/dsrou.h"
#include "morvel/dss.h"
#include "morvel/ninv.h"
#include "morvel/hinv.h"
#include "morvel/count.h"
#include "morvel/tests.h"
#include "morvel/cstd.h"

#endif
