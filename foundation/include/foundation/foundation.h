// Everything the foundation library offers.
#pragma once

#include "foundation/api.h"
#include "foundation/value.h"
#include "foundation/unicode.h"
#include "foundation/native_charset.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/typeinfo.h"
