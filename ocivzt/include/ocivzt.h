/*
 * ocivzt: a handle-based C call interface to relational databases.
 *
 * Every function returns a status (sword): OCI_SUCCESS (0) on success, and for
 * a failure OCI_ERROR (-1) with the diagnostic kept on the error handle passed
 * in, or OCI_INVALID_HANDLE (-2) when a handle argument is null or of the wrong
 * kind. A few functions have further success values, documented where they
 * occur (OCI_SUCCESS_WITH_INFO, OCI_NO_DATA, OCI_NEED_DATA).
 *
 * Handles and descriptors are opaque; allocate them with OCIHandleAlloc /
 * OCIDescriptorAlloc (the environment with OCIEnvCreate) and free them with the
 * matching free function. Error numbers and states are listed in
 * docs/errors.md.
 */
#ifndef OCIVZT_H
#define OCIVZT_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define OCIVZT_API
#else
#define OCIVZT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------- scalars */
typedef int32_t sword;
typedef uint32_t uword;
typedef uint8_t ub1;
typedef int8_t sb1;
typedef uint16_t ub2;
typedef int16_t sb2;
typedef uint32_t ub4;
typedef int32_t sb4;
typedef int boolean;
typedef unsigned char OCIText;

/* ------------------------------------------------------- opaque handles */
typedef struct OCIEnv OCIEnv;
typedef struct OCIError OCIError;
typedef struct OCISvcCtx OCISvcCtx;
typedef struct OCIStmt OCIStmt;
typedef struct OCIBind OCIBind;
typedef struct OCIDefine OCIDefine;
typedef struct OCIDescribe OCIDescribe;
typedef struct OCIServer OCIServer;
typedef struct OCISession OCISession;
typedef struct OCISnapshot OCISnapshot;
typedef struct OCIParam OCIParam;
typedef struct OCILobLocator OCILobLocator;
typedef struct OCIDateTime OCIDateTime;

/* ------------------------------------------------------ value records */

/* An exact decimal number in the library's canonical 22-byte form: one value
 * has exactly one byte pattern, so two numbers are equal when their bytes are. */
#define OCI_NUMBER_SIZE 22
typedef struct OCINumber {
  ub1 OCINumberPart[OCI_NUMBER_SIZE];
} OCINumber;

/* A calendar date with a time of day to the second. The first seven bytes are
 * also the 7-byte external date form SQLT_DAT. */
typedef struct OCIDate {
  sb2 year;
  ub1 month;
  ub1 day;
  ub1 hour;
  ub1 minute;
  ub1 second;
} OCIDate;

/* ---------------------------------------------------------- statuses */
#define OCI_SUCCESS 0
#define OCI_SUCCESS_WITH_INFO 1
#define OCI_NEED_DATA 99
#define OCI_NO_DATA 100
#define OCI_ERROR (-1)
#define OCI_INVALID_HANDLE (-2)

/* ------------------------------------------------------------- modes */
#define OCI_DEFAULT 0x00u
#define OCI_THREADED 0x01u
#define OCI_NTV_SYNTAX 1u
#define OCI_CRED_RDBMS 1u
#define OCI_DESCRIBE_ONLY 0x10u
#define OCI_COMMIT_ON_SUCCESS 0x20u
#define OCI_FETCH_NEXT 2u

/* ------------------------------------------------------- handle types */
#define OCI_HTYPE_ENV 1u
#define OCI_HTYPE_ERROR 2u
#define OCI_HTYPE_SVCCTX 3u
#define OCI_HTYPE_STMT 4u
#define OCI_HTYPE_BIND 5u
#define OCI_HTYPE_DEFINE 6u
#define OCI_HTYPE_DESCRIBE 7u
#define OCI_HTYPE_SERVER 8u
#define OCI_HTYPE_SESSION 9u

/* --------------------------------------------------- descriptor types */
#define OCI_DTYPE_LOB 50u
#define OCI_DTYPE_PARAM 53u
#define OCI_DTYPE_TIMESTAMP 68u

/* --------------------------------------------------------- attributes */
#define OCI_ATTR_DATA_SIZE 1u
#define OCI_ATTR_DATA_TYPE 2u
#define OCI_ATTR_NAME 4u
#define OCI_ATTR_PRECISION 5u
#define OCI_ATTR_SCALE 6u
#define OCI_ATTR_SERVER 6u
#define OCI_ATTR_SESSION 7u
#define OCI_ATTR_IS_NULL 7u
#define OCI_ATTR_ROW_COUNT 9u
#define OCI_ATTR_PARAM_COUNT 18u
#define OCI_ATTR_USERNAME 22u
#define OCI_ATTR_PASSWORD 23u
#define OCI_ATTR_STMT_TYPE 24u
#define OCI_ATTR_NUM_COLS 102u
#define OCI_ATTR_NUM_PARAMS 121u
#define OCI_ATTR_PTYPE 123u
#define OCI_ATTR_PARAM 124u
#define OCI_ATTR_BIND_COUNT 190u

/* ---------------------------------------------------- statement types */
#define OCI_STMT_UNKNOWN 0u
#define OCI_STMT_SELECT 1u
#define OCI_STMT_UPDATE 2u
#define OCI_STMT_DELETE 3u
#define OCI_STMT_INSERT 4u
#define OCI_STMT_CREATE 5u
#define OCI_STMT_DROP 6u
#define OCI_STMT_ALTER 7u
#define OCI_STMT_BEGIN 8u
#define OCI_STMT_DECLARE 9u
#define OCI_STMT_OTHER 10u

/* --------------------------------------------- external data type codes */
#define SQLT_CHR 1u
#define SQLT_NUM 2u
#define SQLT_INT 3u
#define SQLT_FLT 4u
#define SQLT_STR 5u
#define SQLT_VNU 6u
#define SQLT_LNG 8u
#define SQLT_VCS 9u
#define SQLT_DAT 12u
#define SQLT_BFLOAT 21u
#define SQLT_BDOUBLE 22u
#define SQLT_BIN 23u
#define SQLT_LBI 24u
#define SQLT_UIN 68u
#define SQLT_AFC 96u
#define SQLT_AVC 97u
#define SQLT_CUR 102u
#define SQLT_CLOB 112u
#define SQLT_BLOB 113u
#define SQLT_ODT 156u
#define SQLT_DATE 184u
#define SQLT_TIME 185u
#define SQLT_TIME_TZ 186u
#define SQLT_TIMESTAMP 187u
#define SQLT_TIMESTAMP_TZ 188u
#define SQLT_INTERVAL_YM 189u
#define SQLT_INTERVAL_DS 190u

/* ------------------------------------------------------------ numbers */
#define OCI_NUMBER_UNSIGNED 0u
#define OCI_NUMBER_SIGNED 2u

/* ------------------------------------------------------------ describe */
#define OCI_OTYPE_NAME 1u
#define OCI_PTYPE_UNK 0u
#define OCI_PTYPE_TABLE 1u
#define OCI_PTYPE_VIEW 2u
#define OCI_PTYPE_PROC 3u
#define OCI_PTYPE_FUNC 4u
#define OCI_PTYPE_COL 9u
#define OCI_PTYPE_ARG 10u

/* ----------------------------------------------------------------- LOBs */
#define OCI_LOB_READONLY 1u
#define OCI_LOB_READWRITE 2u
#define OCI_ONE_PIECE 0u
#define OCI_TEMP_BLOB 1u
#define OCI_TEMP_CLOB 2u
#define OCI_DURATION_SESSION 10u
typedef ub2 OCIDuration;

typedef sb4 (*OCICallbackLobRead)(void *ctxp, const void *bufp, ub4 len, ub1 piece);
typedef sb4 (*OCICallbackLobWrite)(void *ctxp, void *bufp, ub4 *lenp, ub1 *piece);

/* ====================================================== environment */
OCIVZT_API sword OCIEnvCreate(OCIEnv **envp, ub4 mode, void *ctxp,
                              void *(*malocfp)(void *ctxp, size_t size),
                              void *(*ralocfp)(void *ctxp, void *memptr, size_t newsize),
                              void (*mfreefp)(void *ctxp, void *memptr), size_t xtramem_sz,
                              void **usrmempp);
/* The same as OCIEnvCreate, for value objects that need an environment of
 * their own: it allocates one small object and does no other work. */
OCIVZT_API sword zqInnerEnvCreate(OCIEnv **envp, ub4 mode, void *ctxp,
                                  void *(*malocfp)(void *ctxp, size_t size),
                                  void *(*ralocfp)(void *ctxp, void *memptr, size_t newsize),
                                  void (*mfreefp)(void *ctxp, void *memptr), size_t xtramem_sz,
                                  void **usrmempp);

OCIVZT_API sword OCIHandleAlloc(const void *parenth, void **hndlpp, ub4 type, size_t xtramem_sz,
                                void **usrmempp);
OCIVZT_API sword OCIHandleFree(void *hndlp, ub4 type);
OCIVZT_API sword OCIDescriptorAlloc(const void *parenth, void **descpp, ub4 type,
                                    size_t xtramem_sz, void **usrmempp);
OCIVZT_API sword OCIDescriptorFree(void *descp, ub4 type);

OCIVZT_API sword OCIAttrSet(void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 size,
                            ub4 attrtype, OCIError *errhp);
OCIVZT_API sword OCIAttrGet(const void *trgthndlp, ub4 trghndltyp, void *attributep, ub4 *sizep,
                            ub4 attrtype, OCIError *errhp);
OCIVZT_API sword OCIParamGet(const void *hndlp, ub4 htype, OCIError *errhp, void **parmdpp,
                             ub4 pos);

/* Copies the last error of an error handle: its five-character SQLSTATE and a
 * terminating zero into sqlstate (6 bytes), its number into *errcodep and its
 * message, cut to bufsiz - 1 bytes and always terminated, into bufp. Answers
 * OCI_NO_DATA when the handle holds no error. */
OCIVZT_API sword OCIErrorGet(void *hndlp, ub4 recordno, OCIText *sqlstate, sb4 *errcodep,
                             OCIText *bufp, ub4 bufsiz, ub4 type);

/* ========================================================== sessions */
OCIVZT_API sword OCIServerAttach(OCIServer *srvhp, OCIError *errhp, const OCIText *dblink,
                                 sb4 dblink_len, ub4 mode);
OCIVZT_API sword OCIServerDetach(OCIServer *srvhp, OCIError *errhp, ub4 mode);
OCIVZT_API sword OCISessionBegin(OCISvcCtx *svchp, OCIError *errhp, OCISession *usrhp, ub4 credt,
                                 ub4 mode);
OCIVZT_API sword OCISessionEnd(OCISvcCtx *svchp, OCIError *errhp, OCISession *usrhp, ub4 mode);
OCIVZT_API sword OCITransCommit(OCISvcCtx *svchp, OCIError *errhp, ub4 flags);
OCIVZT_API sword OCITransRollback(OCISvcCtx *svchp, OCIError *errhp, ub4 flags);

/* ======================================================== statements */
OCIVZT_API sword OCIStmtPrepare(OCIStmt *stmtp, OCIError *errhp, const OCIText *stmt,
                                ub4 stmt_len, ub4 language, ub4 mode);
OCIVZT_API sword OCIStmtExecute(OCISvcCtx *svchp, OCIStmt *stmtp, OCIError *errhp, ub4 iters,
                                ub4 rowoff, const OCISnapshot *snap_in, OCISnapshot *snap_out,
                                ub4 mode);
OCIVZT_API sword OCIStmtFetch(OCIStmt *stmtp, OCIError *errhp, ub4 nrows, ub2 orientation,
                              ub4 mode);
OCIVZT_API sword OCIBindByPos(OCIStmt *stmtp, OCIBind **bindp, OCIError *errhp, ub4 position,
                              void *valuep, sb4 value_sz, ub2 dty, void *indp, ub2 *alenp,
                              ub2 *rcodep, ub4 maxarr_len, ub4 *curelep, ub4 mode);
OCIVZT_API sword OCIBindArrayOfStruct(OCIBind *bindp, OCIError *errhp, ub4 pvskip, ub4 indskip,
                                      ub4 alskip, ub4 rcskip);
OCIVZT_API sword OCIDefineByPos(OCIStmt *stmtp, OCIDefine **defnp, OCIError *errhp, ub4 position,
                                void *valuep, sb4 value_sz, ub2 dty, void *indp, ub2 *rlenp,
                                ub2 *rcodep, ub4 mode);
OCIVZT_API sword OCIDefineArrayOfStruct(OCIDefine *defnp, OCIError *errhp, ub4 pvskip,
                                        ub4 indskip, ub4 rlskip, ub4 rcskip);
OCIVZT_API sword OCIDescribeAny(OCISvcCtx *svchp, OCIError *errhp, void *objptr, ub4 objnm_len,
                                ub1 objptr_typ, ub1 info_level, ub1 objtyp, OCIDescribe *dschp);

/* ============================================================== LOBs
 *
 * A locator names a temporary LOB (a fresh locator is an empty, writable one,
 * of bytes) or a LOB stored in a row, as a define of SQLT_BLOB or SQLT_CLOB
 * fetched it. Offsets are 1-based and offsets and amounts count bytes, for
 * CLOBs too; a CLOB read ends after the last whole UTF-8 character that fits.
 * Writing through the locator of a stored LOB changes the row inside the
 * session's transaction. Reading past the end reads nothing and succeeds. */
/* Makes the locator a fresh, empty temporary LOB of bytes (OCI_TEMP_BLOB) or
 * of characters (OCI_TEMP_CLOB); the character set, cache and duration
 * arguments are accepted and not used. */
OCIVZT_API sword OCILobCreateTemporary(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp,
                                       ub2 csid, ub1 csfrm, ub1 lobtype, boolean cache,
                                       OCIDuration duration);
OCIVZT_API sword OCILobOpen(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub1 mode);
OCIVZT_API sword OCILobClose(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp);
OCIVZT_API sword OCILobIsOpen(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp,
                              boolean *flag);
OCIVZT_API sword OCILobLocatorIsInit(OCIEnv *envhp, OCIError *errhp, const OCILobLocator *locp,
                                     boolean *is_initialized);
OCIVZT_API sword OCILobGetLength(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp,
                                 ub4 *lenp);
OCIVZT_API sword OCILobRead(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub4 *amtp,
                            ub4 offset, void *bufp, ub4 bufl, void *ctxp,
                            OCICallbackLobRead cbfp, ub2 csid, ub1 csfrm);
OCIVZT_API sword OCILobWrite(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub4 *amtp,
                             ub4 offset, void *bufp, ub4 buflen, ub1 piece, void *ctxp,
                             OCICallbackLobWrite cbfp, ub2 csid, ub1 csfrm);
OCIVZT_API sword OCILobTrim(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *locp, ub4 newlen);
OCIVZT_API sword OCILobCopy(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *dst_locp,
                            OCILobLocator *src_locp, ub4 amount, ub4 dst_offset, ub4 src_offset);
OCIVZT_API sword OCILobAppend(OCISvcCtx *svchp, OCIError *errhp, OCILobLocator *dst_locp,
                              OCILobLocator *src_locp);
OCIVZT_API sword OCILobIsEqual(OCIEnv *envhp, const OCILobLocator *x, const OCILobLocator *y,
                               boolean *is_equal);
/* An independent copy of a locator (null when it cannot be made): for a
 * temporary LOB a copy of the LOB (made lazily, at the first write of either),
 * for a stored LOB another locator of the same LOB. */
OCIVZT_API OCILobLocator *zqInnerCopyLobLocator(OCILobLocator *locp);
/* A locator for a window of a LOB, for a stream (null when it cannot be made):
 * it names the same LOB (writes through it are seen through locp), its position
 * 1 is position `offset` of locp, and reads end after `amount` bytes (0: at the
 * LOB's end). */
OCIVZT_API OCILobLocator *zqInnerCopyLobLocatorForStream(OCILobLocator *locp, ub4 offset,
                                                         ub4 amount);
/* Non-zero when the LOB behind the locator can be written as well as read. */
OCIVZT_API int zqInnerGetStreamStatus(OCILobLocator *locp);

/* =========================================================== numbers */
OCIVZT_API sword OCINumberFromInt(OCIError *err, const void *inum, uword inum_length,
                                  uword inum_s_flag, OCINumber *number);
OCIVZT_API sword OCINumberToInt(OCIError *err, const OCINumber *number, uword rsl_length,
                                uword rsl_flag, void *rsl);
OCIVZT_API sword OCINumberFromReal(OCIError *err, const void *rnum, uword rnum_length,
                                   OCINumber *number);
OCIVZT_API sword OCINumberToReal(OCIError *err, const OCINumber *number, uword rsl_length,
                                 void *rsl);
OCIVZT_API sword OCINumberFromText(OCIError *err, const OCIText *str, ub4 str_length,
                                   const OCIText *fmt, ub4 fmt_length, const OCIText *nls_params,
                                   ub4 nls_p_length, OCINumber *number);
OCIVZT_API sword OCINumberToText(OCIError *err, const OCINumber *number, const OCIText *fmt,
                                 ub4 fmt_length, const OCIText *nls_params, ub4 nls_p_length,
                                 ub4 *buf_size, OCIText *buf);
OCIVZT_API sword OCINumberAssign(OCIError *err, const OCINumber *from, OCINumber *to);
OCIVZT_API sword OCINumberAdd(OCIError *err, const OCINumber *number1, const OCINumber *number2,
                              OCINumber *result);
OCIVZT_API sword OCINumberSub(OCIError *err, const OCINumber *number1, const OCINumber *number2,
                              OCINumber *result);
OCIVZT_API sword OCINumberMul(OCIError *err, const OCINumber *number1, const OCINumber *number2,
                              OCINumber *result);
OCIVZT_API sword OCINumberDiv(OCIError *err, const OCINumber *number1, const OCINumber *number2,
                              OCINumber *result);
OCIVZT_API sword OCINumberMod(OCIError *err, const OCINumber *number1, const OCINumber *number2,
                              OCINumber *result);
OCIVZT_API sword OCINumberNeg(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberAbs(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberCmp(OCIError *err, const OCINumber *number1, const OCINumber *number2,
                              sword *result);
OCIVZT_API sword OCINumberSign(OCIError *err, const OCINumber *number, sword *result);
OCIVZT_API sword OCINumberIsZero(OCIError *err, const OCINumber *number, boolean *result);
OCIVZT_API sword OCINumberRound(OCIError *err, const OCINumber *number, sword decplace,
                                OCINumber *result);
OCIVZT_API sword OCINumberTrunc(OCIError *err, const OCINumber *number, sword decplace,
                                OCINumber *result);
OCIVZT_API sword OCINumberFloor(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberCeil(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberShift(OCIError *err, const OCINumber *number, sword nDig,
                                OCINumber *result);
OCIVZT_API sword OCINumberIntPower(OCIError *err, const OCINumber *base, sword exp,
                                   OCINumber *result);
OCIVZT_API sword OCINumberPrec(OCIError *err, const OCINumber *number, sword nDigs,
                               OCINumber *result);
OCIVZT_API sword OCINumberSqrt(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberPower(OCIError *err, const OCINumber *base, const OCINumber *number,
                                OCINumber *result);
OCIVZT_API sword OCINumberExp(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberLn(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberLog(OCIError *err, const OCINumber *base, const OCINumber *number,
                              OCINumber *result);
OCIVZT_API sword OCINumberSin(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberCos(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberTan(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberArcSin(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberArcCos(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberArcTan(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberArcTan2(OCIError *err, const OCINumber *number1,
                                  const OCINumber *number2, OCINumber *result);
OCIVZT_API sword OCINumberHypSin(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberHypCos(OCIError *err, const OCINumber *number, OCINumber *result);
OCIVZT_API sword OCINumberHypTan(OCIError *err, const OCINumber *number, OCINumber *result);

/* ========================================================= datetimes */
/* Datetime descriptors (OCI_DTYPE_TIMESTAMP) hold a date, a time of day with
 * nanoseconds and an optional time-zone offset. Construct validates every
 * field (year -4712..9999, astronomical numbering) and takes the zone as text
 * ("+05:30", "-03", "Z", "UTC"; null or empty for none). */
OCIVZT_API sword OCIDateTimeConstruct(void *hndl, OCIError *err, OCIDateTime *datetime, sb2 year,
                                      ub1 month, ub1 day, ub1 hour, ub1 min, ub1 sec, ub4 fsec,
                                      OCIText *timezone, size_t timezone_length);
OCIVZT_API sword OCIDateTimeGetDate(void *hndl, OCIError *err, const OCIDateTime *datetime,
                                    sb2 *year, ub1 *month, ub1 *day);
OCIVZT_API sword OCIDateTimeGetTime(void *hndl, OCIError *err, OCIDateTime *datetime, ub1 *hour,
                                    ub1 *min, ub1 *sec, ub4 *fsec);
/* A value without a time zone answers OCI_ERROR (the only failure for live
 * handles). */
OCIVZT_API sword OCIDateTimeGetTimeZoneOffset(void *hndl, OCIError *err,
                                              const OCIDateTime *datetime, sb1 *hour,
                                              sb1 *min);
OCIVZT_API sword OCIDateTimeAssign(void *hndl, OCIError *err, const OCIDateTime *from,
                                   OCIDateTime *to);
/* Text through a format model (YYYY YYY YY Y MM MON MONTH DD DDD D DY DAY HH
 * HH12 HH24 MI SS SSSSS FF FF1..FF9 AM PM A.M. P.M. TZH TZM, FM, "quoted text",
 * punctuation); fsprec (0..9) is the number of digits of a plain FF. A null or
 * empty model means "YYYY-MM-DD HH24:MI:SS", with ".FF" when fsprec > 0 and
 * "TZH:TZM" when the value has a zone. On entry *buf_size is the size of buf;
 * on success it is the length of the text, which is zero-terminated. FromText
 * reads with the same models; without a model it reads ISO-8601 text. */
OCIVZT_API sword OCIDateTimeToText(void *hndl, OCIError *err, const OCIDateTime *date,
                                   const OCIText *fmt, ub1 fmt_length, ub1 fsprec,
                                   const OCIText *lang_name, size_t lang_length, ub4 *buf_size,
                                   OCIText *buf);
OCIVZT_API sword OCIDateTimeFromText(void *hndl, OCIError *err, const OCIText *date_str,
                                     size_t dstr_length, const OCIText *fmt, ub1 fmt_length,
                                     const OCIText *lang_name, size_t lang_length,
                                     OCIDateTime *datetime);
/* OCIDate helpers: an OCIDate to and from a datetime descriptor (the
 * descriptor's fraction of a second and time zone are dropped on the way to an
 * OCIDate), and to and from ISO-8601 text "YYYY-MM-DD HH24:MI:SS". */
OCIVZT_API sword zqInnerDateToDateTime(void *hndl, OCIError *err, const OCIDate *date,
                                       OCIDateTime *datetime);
OCIVZT_API sword zqInnerDateFromDateTime(void *hndl, OCIError *err, const OCIDateTime *datetime,
                                         OCIDate *date);
OCIVZT_API sword zqInnerDateToText(OCIError *err, const OCIDate *date, ub4 *buf_size,
                                   OCIText *buf);
OCIVZT_API sword zqInnerDateFromText(OCIError *err, const OCIText *str, ub4 str_length,
                                     OCIDate *date);
/* An OCIDate as text through a format model (the models of
 * OCIDateTimeToText; a plain FF prints nothing). The fields are printed as they
 * are; only names, day of week and day of year need a real date. On entry
 * *buf_size is the size of buf; on success it is the length of the text, which
 * is zero-terminated. err may be null: the failure is then only in the status. */
OCIVZT_API sword zqInnerDateFormat(OCIError *err, const OCIDate *date, const OCIText *fmt,
                                   ub4 fmt_length, ub4 *buf_size, OCIText *buf);

/* ========================================================= trace log */
/* The current trace level: a line of level L is written when this level is at
 * most L (so a higher level writes less).
 * Read from VZT_TRACE_LEVEL when the library loads (default 100: nothing). */
OCIVZT_API int get_log_level(void);
/* Where the level lives, for callers that check it on every operation: read
 * it with a relaxed atomic load (__atomic_load_n(p, __ATOMIC_RELAXED)), which
 * is what get_log_level answers. */
OCIVZT_API const int *vzt_trace_level_location(void);
/* The name of a level ("FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"). */
OCIVZT_API const char *error_severity(int level);
/* Formats one whole line and writes it with one call (printf-like). */
OCIVZT_API int mylog(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
/* The last component of a path. */
OCIVZT_API const char *po_basename(const char *path);
/* The current local time as "YYYY-MM-DD HH:MM:SS.uuuuuu" (per-thread buffer). */
OCIVZT_API const char *systime(void);
/* The calling thread's number. */
OCIVZT_API ub4 GetWRXThreadId(void);
/* Set the trace level, and the trace destination (a file appended to; null or
 * "" for standard error). vzt_set_trace_file answers 0, or -1 when the file
 * cannot be opened (the destination is then unchanged). */
OCIVZT_API void vzt_set_trace_level(int level);
OCIVZT_API int vzt_set_trace_file(const char *path);

#ifdef __cplusplus
}
#endif

#endif /* OCIVZT_H */
