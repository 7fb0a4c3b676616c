/*
 * Wraps an OCINumber value together with a null flag, and gives each Number its own environment
 * and error handle, made by initNumber and freed by the destructor. Constructors call initNumber
 * first, then arm a HandleGuard so that a later failing call frees those handles. Operations
 * refuse a null operand through failNull, run one library function into a temporary and then
 * either assign it back or return it as a new Number. Failures become SQL exceptions with
 * kOwnErrorCode, and comparisons use the left operand's error handle.
 */
#include <cstring>
#include <type_traits>

#include "occivzt/Number.h"
#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {

namespace {

// Frees a Number's handles when its constructor throws after initNumber,
// since no destructor runs for an object that was never made.
class HandleGuard {
 public:
  // Holds references to the Number's own handle fields, so the cleanup frees and nulls the
  // object's fields themselves rather than copies of them.
  HandleGuard(OCIEnv*& envhp, OCIError*& errhp) : envhp_(envhp), errhp_(errhp) {}
  HandleGuard(const HandleGuard&) = delete;
  HandleGuard& operator=(const HandleGuard&) = delete;
  // The error handle is freed before the environment it was allocated from. Each field is nulled
  // afterward, so nothing later sees a freed handle.
  ~HandleGuard() {
    if (armed_) {
      if (errhp_ != nullptr) OCIHandleFree(errhp_, OCI_HTYPE_ERROR);
      if (envhp_ != nullptr) OCIHandleFree(envhp_, OCI_HTYPE_ENV);
      errhp_ = nullptr;
      envhp_ = nullptr;
    }
  }
  // Called after the last call in a constructor that can throw; from then on, the destructor owns
  // the handles.
  void release() { armed_ = false; }

 private:
  OCIEnv*& envhp_;
  OCIError*& errhp_;
  bool armed_ = true;
};

// Picks the signedness flag from the type: short gives OCI_NUMBER_SIGNED and unsigned int gives
// OCI_NUMBER_UNSIGNED. Whether plain char counts as signed depends on the platform.
template <class T>
constexpr uword signFlag() {
  return std::is_signed_v<T> ? OCI_NUMBER_SIGNED : OCI_NUMBER_UNSIGNED;
}

// Shared by every operation that gets a null operand; it always throws, so callers need no return
// after it.
[[noreturn]] void failNull() {
  TRACE_LOG(VZT_TRACE, "Number is NULL\n");
  vztOCIError::throwSQLException(kOwnErrorCode, "Number is NULL");
}

const OCIText* text(const std::string& s) { return reinterpret_cast<const OCIText*>(s.c_str()); }
// The length stops at the first NUL, matching what c_str shows the library.
ub4 textLength(const std::string& s) { return static_cast<ub4>(std::strlen(s.c_str())); }

}  // namespace

// A failed call-library function: a trace line that names it, then the
// Number's own message for it.
#define VZT_NUMBER_CALL(call, name, message)        \
  do {                                              \
    if ((call) != OCI_SUCCESS) {                    \
      TRACE_LOG(VZT_TRACE, name "() error\n");     \
      vztOCIError::throwSQLException(kOwnErrorCode, message); \
    }                                               \
  } while (0)

// Cleans up its own partial work before throwing, since no HandleGuard exists yet at that point.
// If the environment is made but the error handle is not, the environment is freed here.
void Number::initNumber() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  envhp = nullptr;
  errhp = nullptr;
  // envhp is reset to null on failure, so the field never holds a handle that was not made.
  if (zqInnerEnvCreate(&envhp, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr) != OCI_SUCCESS) {
    envhp = nullptr;
    TRACE_LOG(VZT_TRACE, "Failed to create Env\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to create Env");
  }
  if (OCIHandleAlloc(envhp, reinterpret_cast<void**>(&errhp), OCI_HTYPE_ERROR, 0, nullptr) != OCI_SUCCESS) {
    OCIHandleFree(envhp, OCI_HTYPE_ENV);
    envhp = nullptr;
    errhp = nullptr;
    TRACE_LOG(VZT_TRACE, "Failed to OCIHandleAlloc OCI_HTYPE_ERROR\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleAlloc OCI_HTYPE_ERROR");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// ------------------------------------------------------------ constructors

Number::Number() : ocinumber(), nullflag(true), envhp(nullptr), errhp(nullptr) {
  // Starts as NULL with a zeroed value; nothing after initNumber can throw, so no guard is needed.
  TRACE_LOG(VZT_TRACE, "entering...\n");
  initNumber();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// Copies the flag and the value even when src is null. The new object gets handles of its own and
// never shares src's.
Number::Number(const Number& src) : ocinumber(), nullflag(src.nullflag), envhp(nullptr), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  initNumber();
  // Armed only after initNumber returns; if initNumber throws, it has already freed what it made.
  HandleGuard guard(envhp, errhp);
  VZT_NUMBER_CALL(OCINumberAssign(errhp, &src.ocinumber, &ocinumber), "OCINumberAssign",
                  "Failed to call OCINumberAssign");
  guard.release();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// Used by the operations below to turn a computed temporary into a returned Number, which gets its
// own handles.
Number::Number(const OCINumber& number) : ocinumber(), nullflag(false), envhp(nullptr), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  initNumber();
  HandleGuard guard(envhp, errhp);
  VZT_NUMBER_CALL(OCINumberAssign(errhp, &number, &ocinumber), "OCINumberAssign", "Failed to call OCINumberAssign");
  guard.release();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// The integer constructors: OCINumberFromInt with the byte size and the
// signedness of the argument's type.
#define VZT_NUMBER_FROM_INT(Type, traceFormat)                                                          \
  Number::Number(Type val) : ocinumber(), nullflag(false), envhp(nullptr), errhp(nullptr) {             \
    TRACE_LOG(VZT_TRACE, "entering...\n");                                                             \
    initNumber();                                                                                       \
    HandleGuard guard(envhp, errhp);                                                                    \
    TRACE_LOG(VZT_TRACE, traceFormat, val);                                                            \
    VZT_NUMBER_CALL(OCINumberFromInt(errhp, &val, sizeof val, signFlag<Type>(), &ocinumber),           \
                    "OCINumberFromInt", "Failed to call OCINumberFromInt");                            \
    guard.release();                                                                                    \
    TRACE_LOG(VZT_TRACE, "leaving...\n");                                                              \
  }

// The size comes from the argument, so int 42 is passed as 4 bytes with the signed flag, and
// unsigned long as 8 bytes on LP64 platforms with the unsigned flag.
VZT_NUMBER_FROM_INT(signed char, "val:%d\n")
VZT_NUMBER_FROM_INT(char, "val:%d\n")
VZT_NUMBER_FROM_INT(unsigned char, "val:%u\n")
VZT_NUMBER_FROM_INT(short, "val:%d\n")
VZT_NUMBER_FROM_INT(unsigned short, "val:%u\n")
VZT_NUMBER_FROM_INT(int, "val:%d\n")
VZT_NUMBER_FROM_INT(unsigned int, "val:%u\n")
VZT_NUMBER_FROM_INT(long, "val:%ld\n")
VZT_NUMBER_FROM_INT(unsigned long, "val:%lu\n")

#undef VZT_NUMBER_FROM_INT

Number::Number(float val) : ocinumber(), nullflag(false), envhp(nullptr), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  initNumber();
  HandleGuard guard(envhp, errhp);
  TRACE_LOG(VZT_TRACE, "val:%f\n", static_cast<double>(val));
  // sizeof val is 4 here, which tells the library to read a float.
  VZT_NUMBER_CALL(OCINumberFromReal(errhp, &val, sizeof val, &ocinumber), "OCINumberFromReal",
                  "Failed to call OCINumberFromReal");
  guard.release();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Number::Number(double val) : ocinumber(), nullflag(false), envhp(nullptr), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  initNumber();
  HandleGuard guard(envhp, errhp);
  TRACE_LOG(VZT_TRACE, "val:%lf\n", val);
  VZT_NUMBER_CALL(OCINumberFromReal(errhp, &val, sizeof val, &ocinumber), "OCINumberFromReal",
                  "Failed to call OCINumberFromReal");
  guard.release();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// A long double is handed over as an 8-byte double.
Number::Number(long double val) : ocinumber(), nullflag(false), envhp(nullptr), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  initNumber();
  HandleGuard guard(envhp, errhp);
  TRACE_LOG(VZT_TRACE, "val:%Lf\n", val);
  // Precision beyond a double is lost in this cast, before the library sees the value.
  double d = static_cast<double>(val);
  VZT_NUMBER_CALL(OCINumberFromReal(errhp, &d, sizeof d, &ocinumber), "OCINumberFromReal",
                  "Failed to call OCINumberFromReal");
  guard.release();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Number::~Number() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // Both handles come from initNumber, so each object frees exactly the pair it made.
  OCIHandleFree(errhp, OCI_HTYPE_ERROR);
  OCIHandleFree(envhp, OCI_HTYPE_ENV);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// Returns a copy of the stored value whatever the null flag says; after setNull, it still holds
// the last value.
OCINumber Number::getOCINumber() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return ocinumber;
}

// ------------------------------------------------------------ assignment and arithmetic

Number& Number::operator=(const Number& src) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // Only the flag and the value are copied. This object keeps its own environment and error
  // handle, and its errhp is used for the call.
  nullflag = src.nullflag;
  VZT_NUMBER_CALL(OCINumberAssign(errhp, &src.ocinumber, &ocinumber), "OCINumberAssign",
                  "Failed to call OCINumberAssign");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return *this;
}

// The compound operators compute into a temporary and store it only when the
// call succeeded.
#define VZT_NUMBER_COMPOUND(op, Function, name)                                                      \
  Number& Number::operator op(const Number& b) {                                                     \
    TRACE_LOG(VZT_TRACE, "entering...\n");                                                          \
    if (nullflag || b.nullflag) failNull();                                                          \
    OCINumber t;                                                                                     \
    VZT_NUMBER_CALL(Function(errhp, &ocinumber, &b.ocinumber, &t), name, "Failed to call " name);   \
    VZT_NUMBER_CALL(OCINumberAssign(errhp, &t, &ocinumber), "OCINumberAssign",                      \
                    "Failed to call OCINumberAssign");                                               \
    TRACE_LOG(VZT_TRACE, "leaving...\n");                                                           \
    return *this;                                                                                    \
  }

// a += b leaves a unchanged if the call fails, since the result goes through t first. With a = 7
// and b = 2, %= leaves a as 1. A null on either side throws before anything is touched.
VZT_NUMBER_COMPOUND(+=, OCINumberAdd, "OCINumberAdd")
VZT_NUMBER_COMPOUND(-=, OCINumberSub, "OCINumberSub")
VZT_NUMBER_COMPOUND(*=, OCINumberMul, "OCINumberMul")
VZT_NUMBER_COMPOUND(/=, OCINumberDiv, "OCINumberDiv")
VZT_NUMBER_COMPOUND(%=, OCINumberMod, "OCINumberMod")

#undef VZT_NUMBER_COMPOUND

const Number Number::operator-() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag) failNull();
  OCINumber t;
  // The result becomes a new Number, so *this is left unchanged.
  VZT_NUMBER_CALL(OCINumberNeg(errhp, &ocinumber, &t), "OCINumberNeg", "Failed to call WRXNumberNeg");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return Number(t);
}

const Number Number::abs() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag) failNull();
  OCINumber t;
  VZT_NUMBER_CALL(OCINumberAbs(errhp, &ocinumber, &t), "OCINumberAbs", "Failed to call OCINumberAbs");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return Number(t);
}

Number& Number::operator++() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag) failNull();
  int one = 1;
  OCINumber u;
  OCINumber t;
  // The constant 1 is built as a library number first, because the arithmetic functions take only
  // OCINumber operands.
  VZT_NUMBER_CALL(OCINumberFromInt(errhp, &one, sizeof one, OCI_NUMBER_SIGNED, &u), "OCINumberFromInt",
                  "Failed to call OCINumberFromInt");
  VZT_NUMBER_CALL(OCINumberAdd(errhp, &ocinumber, &u, &t), "OCINumberAdd", "Failed to call OCINumberAdd");
  VZT_NUMBER_CALL(OCINumberAssign(errhp, &t, &ocinumber), "OCINumberAssign", "Failed to call OCINumberAssign");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return *this;
}

Number& Number::operator--() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag) failNull();
  int one = 1;
  OCINumber u;
  OCINumber t;
  VZT_NUMBER_CALL(OCINumberFromInt(errhp, &one, sizeof one, OCI_NUMBER_SIGNED, &u), "OCINumberFromInt",
                  "Failed to call OCINumberFromInt");
  VZT_NUMBER_CALL(OCINumberSub(errhp, &ocinumber, &u, &t), "OCINumberSub", "Failed to call OCINumberSub");
  VZT_NUMBER_CALL(OCINumberAssign(errhp, &t, &ocinumber), "OCINumberAssign", "Failed to call OCINumberAssign");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return *this;
}

// Adds n to the value and returns the sum, leaving *this unchanged. For the plain x++ form, n is
// 0, so the result equals x's current value.
const Number Number::operator++(int n) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag) failNull();
  TRACE_LOG(VZT_TRACE, "val:%d\n", n);
  OCINumber u;
  OCINumber t;
  VZT_NUMBER_CALL(OCINumberFromInt(errhp, &n, sizeof n, OCI_NUMBER_SIGNED, &u), "OCINumberFromInt",
                  "Failed to call OCINumberFromInt");
  VZT_NUMBER_CALL(OCINumberAdd(errhp, &ocinumber, &u, &t), "OCINumberAdd", "Failed to call OCINumberAdd");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return Number(t);
}

// Subtracts n and returns the difference without changing *this. With x-- the compiler passes 0,
// so the result equals x.
const Number Number::operator--(int n) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag) failNull();
  TRACE_LOG(VZT_TRACE, "val:%d\n", n);
  OCINumber u;
  OCINumber t;
  VZT_NUMBER_CALL(OCINumberFromInt(errhp, &n, sizeof n, OCI_NUMBER_SIGNED, &u), "OCINumberFromInt",
                  "Failed to call OCINumberFromInt");
  VZT_NUMBER_CALL(OCINumberSub(errhp, &ocinumber, &u, &t), "OCINumberSub", "Failed to call OCINumberSub");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return Number(t);
}

// ------------------------------------------------------------ conversions

// The integer conversions truncate toward zero into an integer of the
// target's byte size; a value outside the target's range is refused.
#define VZT_NUMBER_TO_INT(Type)                                                                         \
  Number::operator Type() const {                                                                       \
    TRACE_LOG(VZT_TRACE, "entering...\n");                                                             \
    if (nullflag) failNull();                                                                           \
    Type value{};                                                                                       \
    VZT_NUMBER_CALL(OCINumberToInt(errhp, &ocinumber, sizeof value, signFlag<Type>(), &value),         \
                    "OCINumberToInt", "Failed to call OCINumberToInt");                                \
    TRACE_LOG(VZT_TRACE, "leaving...\n");                                                              \
    return value;                                                                                       \
  }

// value is sized from the target type: the short conversion asks for 2 bytes and long for 8 on
// LP64 platforms. Signedness follows signFlag.
VZT_NUMBER_TO_INT(signed char)
VZT_NUMBER_TO_INT(char)
VZT_NUMBER_TO_INT(unsigned char)
VZT_NUMBER_TO_INT(short)
VZT_NUMBER_TO_INT(unsigned short)
VZT_NUMBER_TO_INT(int)
VZT_NUMBER_TO_INT(unsigned int)
VZT_NUMBER_TO_INT(long)
VZT_NUMBER_TO_INT(unsigned long)

#undef VZT_NUMBER_TO_INT

// Rounded once, to the nearest float.
Number::operator float() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag) failNull();
  float f = 0;
  // sizeof f is 4, which asks the library for a float.
  VZT_NUMBER_CALL(OCINumberToReal(errhp, &ocinumber, sizeof f, &f), "OCINumberToReal",
                  "Failed to call OCINumberToReal");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return f;
}

Number::operator double() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag) failNull();
  double d = 0;
  VZT_NUMBER_CALL(OCINumberToReal(errhp, &ocinumber, sizeof d, &d), "OCINumberToReal",
                  "Failed to call OCINumberToReal");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return d;
}

Number::operator long double() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag) failNull();
  // Read as a double and widened on return, so the result carries no more precision than the
  // double conversion gives.
  double d = 0;
  VZT_NUMBER_CALL(OCINumberToReal(errhp, &ocinumber, sizeof d, &d), "OCINumberToReal",
                  "Failed to call OCINumberToReal");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return d;
}

// ------------------------------------------------------------ comparisons

namespace {

// Exact order of two not-null numbers: -1, 0 or 1.
sword order(const OCINumber& a, const OCINumber& b, OCIError* errhp) {
  sword result = 0;
  // Each operator below compares this result only against zero.
  VZT_NUMBER_CALL(OCINumberCmp(errhp, &a, &b, &result), "OCINumberCmp", "Failed to call OCINumberCmp");
  return result;
}

}  // namespace

bool operator<(const Number& a, const Number& b) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // A null on either side throws instead of returning false; the call uses a's error handle.
  if (a.nullflag || b.nullflag) failNull();
  bool result = order(a.ocinumber, b.ocinumber, a.errhp) < 0;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

bool operator<=(const Number& a, const Number& b) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (a.nullflag || b.nullflag) failNull();
  bool result = order(a.ocinumber, b.ocinumber, a.errhp) <= 0;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

bool operator>(const Number& a, const Number& b) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (a.nullflag || b.nullflag) failNull();
  bool result = order(a.ocinumber, b.ocinumber, a.errhp) > 0;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

bool operator>=(const Number& a, const Number& b) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (a.nullflag || b.nullflag) failNull();
  bool result = order(a.ocinumber, b.ocinumber, a.errhp) >= 0;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

// ------------------------------------------------------------ text and bytes

std::string Number::toText(const Environment* envp, const std::string& fmt, const std::string& nlsParam) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "envp:%p fmt:%s nlsParam:%s\n", static_cast<const void*>(envp), fmt.c_str(),
            nlsParam.c_str());
  if (nullflag) failNull();
  // The text is written into a 128-byte zeroed buffer; size tells the library its capacity.
  char buf[128] = {};
  ub4 size = sizeof buf;
  // fmt and nlsParam are passed with lengths up to their first NUL. envp is only traced.
  VZT_NUMBER_CALL(OCINumberToText(errhp, &ocinumber, text(fmt), textLength(fmt), text(nlsParam),
                                  textLength(nlsParam), &size, reinterpret_cast<OCIText*>(buf)),
                  "OCINumberToText", "Failed to call OCINumberToText");
  // The string ends at the first NUL, or at 128 characters if none is found.
  std::string str(buf, strnlen(buf, sizeof buf));
  TRACE_LOG(VZT_TRACE, "str:%s\n", str.c_str());
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return str;
}

void Number::fromText(const Environment* envp, const std::string& number, const std::string& fmt,
                      const std::string& nlsParam) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "envp:%p number:%s fmt:%s nlsParam:%s\n", static_cast<const void*>(envp), number.c_str(),
            fmt.c_str(), nlsParam.c_str());
  // On failure this throws before nullflag is touched; on success the Number stops being null.
  VZT_NUMBER_CALL(OCINumberFromText(errhp, text(number), textLength(number), text(fmt), textLength(fmt),
                                    text(nlsParam), textLength(nlsParam), &ocinumber),
                  "OCINumberFromText", "Failed to call OCINumberFromText");
  nullflag = false;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// The 22 bytes of the value; a NULL Bytes for a NULL Number.
Bytes Number::toBytes() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // A null Number yields a null Bytes and copies nothing.
  if (nullflag) {
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return Bytes(nullptr);
  }
  // The raw image of the value, sizeof(OCINumber) bytes, goes into the Bytes unchanged.
  unsigned char raw[sizeof(OCINumber)];
  std::memcpy(raw, &ocinumber, sizeof raw);
  Bytes bytes(raw, sizeof raw, 0, nullptr);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return bytes;
}

// Restores a value from toBytes: 22 bytes that are a number, or a NULL
// Bytes for NULL; anything else is refused and leaves the Number as it was.
void Number::fromBytes(const Bytes& bytes) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // A null Bytes only sets the flag; the stored value bytes stay as they were.
  if (bytes.isNull()) {
    nullflag = true;
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return;
  }
  TRACE_LOG(VZT_TRACE, "length:%u\n", bytes.length());
  // Any other length throws before anything is copied, so the Number is left as it was.
  if (bytes.length() != sizeof(OCINumber)) {
    TRACE_LOG(VZT_TRACE, "Bytes is not a Number\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Bytes is not a Number");
  }
  OCINumber given;
  // Read into a local first and then assigned, so a failing assign leaves ocinumber and nullflag
  // untouched.
  bytes.getBytes(given.OCINumberPart, sizeof(OCINumber), 0, 0);
  VZT_NUMBER_CALL(OCINumberAssign(errhp, &given, &ocinumber), "OCINumberAssign", "Failed to call OCINumberAssign");
  nullflag = false;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

bool Number::isNull() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "nullflag:%d\n", nullflag ? 1 : 0);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return nullflag;
}

void Number::setNull() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // Only the flag changes; the value stays in ocinumber and comes back if the flag is cleared by
  // fromText or fromBytes.
  nullflag = true;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// ------------------------------------------------------------ rounding and functions

#define VZT_NUMBER_UNARY(method, Function, name)                                             \
  const Number Number::method() const {                                                      \
    TRACE_LOG(VZT_TRACE, "entering...\n");                                                  \
    if (nullflag) failNull();                                                                \
    OCINumber t;                                                                             \
    VZT_NUMBER_CALL(Function(errhp, &ocinumber, &t), name, "Failed to call " name);         \
    TRACE_LOG(VZT_TRACE, "leaving...\n");                                                   \
    return Number(t);                                                                        \
  }

// Each function returns a new Number and leaves *this alone. For example, floor of -2.5 gives -3
// and ceil of -2.5 gives -2.
VZT_NUMBER_UNARY(ceil, OCINumberCeil, "OCINumberCeil")
VZT_NUMBER_UNARY(floor, OCINumberFloor, "OCINumberFloor")
VZT_NUMBER_UNARY(squareroot, OCINumberSqrt, "OCINumberSqrt")
VZT_NUMBER_UNARY(sin, OCINumberSin, "OCINumberSin")
VZT_NUMBER_UNARY(cos, OCINumberCos, "OCINumberCos")
VZT_NUMBER_UNARY(tan, OCINumberTan, "OCINumberTan")
VZT_NUMBER_UNARY(hypSin, OCINumberHypSin, "OCINumberHypSin")
VZT_NUMBER_UNARY(hypCos, OCINumberHypCos, "OCINumberHypCos")
VZT_NUMBER_UNARY(hypTan, OCINumberHypTan, "OCINumberHypTan")
VZT_NUMBER_UNARY(arcSin, OCINumberArcSin, "OCINumberArcSin")
VZT_NUMBER_UNARY(arcCos, OCINumberArcCos, "OCINumberArcCos")
VZT_NUMBER_UNARY(arcTan, OCINumberArcTan, "OCINumberArcTan")
VZT_NUMBER_UNARY(exp, OCINumberExp, "OCINumberExp")
VZT_NUMBER_UNARY(ln, OCINumberLn, "OCINumberLn")

#undef VZT_NUMBER_UNARY

#define VZT_NUMBER_WITH_INT(method, argument, Function, name)                                \
  const Number Number::method(int argument) const {                                          \
    TRACE_LOG(VZT_TRACE, "entering...\n");                                                  \
    TRACE_LOG(VZT_TRACE, #argument ":%d\n", argument);                                      \
    if (nullflag) failNull();                                                                \
    OCINumber t;                                                                             \
    VZT_NUMBER_CALL(Function(errhp, &ocinumber, argument, &t), name, "Failed to call " name); \
    TRACE_LOG(VZT_TRACE, "leaving...\n");                                                   \
    return Number(t);                                                                        \
  }

VZT_NUMBER_WITH_INT(shift, dig, OCINumberShift, "OCINumberShift")
VZT_NUMBER_WITH_INT(intPower, exp, OCINumberIntPower, "OCINumberIntPower")
VZT_NUMBER_WITH_INT(trunc, decplace, OCINumberTrunc, "OCINumberTrunc")
VZT_NUMBER_WITH_INT(round, decplace, OCINumberRound, "OCINumberRound")
VZT_NUMBER_WITH_INT(prec, digits, OCINumberPrec, "OCINumberPrec")

#undef VZT_NUMBER_WITH_INT

// atan2(*this, val): the angle of the point (val, *this).
const Number Number::arcTan2(const Number& val) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag || val.nullflag) failNull();
  OCINumber t;
  // Either operand being null throws before the call.
  VZT_NUMBER_CALL(OCINumberArcTan2(errhp, &ocinumber, &val.ocinumber, &t), "OCINumberArcTan2",
                  "Failed to call OCINumberArcTan2");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return Number(t);
}

// *this raised to the power val.
const Number Number::power(const Number& val) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag || val.nullflag) failNull();
  OCINumber t;
  // With *this = 2 and val = 10, the result is 1024.
  VZT_NUMBER_CALL(OCINumberPower(errhp, &ocinumber, &val.ocinumber, &t), "OCINumberPower",
                  "Failed to call OCINumberPower");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return Number(t);
}

// The logarithm of *this in base val.
const Number Number::log(const Number& val) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag || val.nullflag) failNull();
  OCINumber t;
  // The base val is passed first and *this second, so calling log(2) on 8 gives 3.
  VZT_NUMBER_CALL(OCINumberLog(errhp, &val.ocinumber, &ocinumber, &t), "OCINumberLog", "Failed to call OCINumberLog");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return Number(t);
}

int Number::sign() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (nullflag) failNull();
  sword result = 0;
  // Returns the sword the library wrote, as an int; a null Number throws instead.
  VZT_NUMBER_CALL(OCINumberSign(errhp, &ocinumber, &result), "OCINumberSign", "Failed to call OCINumberSign");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

#undef VZT_NUMBER_CALL

}  // namespace vudo
