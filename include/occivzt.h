// occivzt: a C++ object interface to relational databases.
// An application needs only this header.
#ifndef OCCIVZT_H
#define OCCIVZT_H

#include <ocivzt.h>

#include "occivzt/Types.h"
#include "occivzt/SQLException.h"
#include "occivzt/Environment.h"
#include "occivzt/MetaData.h"
#include "occivzt/Connection.h"
#include "occivzt/Statement.h"
#include "occivzt/ResultSet.h"
#include "occivzt/Bytes.h"
#include "occivzt/Number.h"
#include "occivzt/Date.h"
#include "occivzt/Timestamp.h"
#include "occivzt/Blob.h"
#include "occivzt/Clob.h"
#include "occivzt/Stream.h"

#endif
