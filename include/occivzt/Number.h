// An exact decimal number: the call library's 22-byte exact representation
// and a null flag. Every instance owns a call-library environment and error
// handle of its own, so it needs no Environment.
#ifndef OCCIVZT_NUMBER_H
#define OCCIVZT_NUMBER_H

#include <ocivzt.h>

#include <string>

#include "Bytes.h"

namespace vudo {

class Environment;
class vztBindBuff;
class vztFieldBuff;

class Number {
 public:
  Number();  // NULL
  Number(const Number& src);
  Number(signed char val);
  // char, signed char and unsigned char are three distinct types in C++, so each has its own
  // constructor and its own conversion operator.
  Number(char val);
  Number(unsigned char val);
  Number(short val);
  Number(unsigned short val);
  Number(int val);
  Number(unsigned int val);
  Number(long val);
  Number(unsigned long val);
  // None of the value constructors is explicit, so a built-in value turns into a Number wherever
  // one is expected: n += 5 first builds Number(5), then adds it.
  Number(float val);
  Number(double val);
  Number(long double val);
  ~Number();

  Number& operator=(const Number& src);
  Number& operator+=(const Number& b);
  Number& operator-=(const Number& b);
  Number& operator*=(const Number& b);
  Number& operator/=(const Number& b);
  Number& operator%=(const Number& b);
  const Number operator-() const;
  const Number abs() const;
  Number& operator++();
  Number& operator--();
  // Adds (subtracts) n, 0 in an ordinary postfix call, into a new Number;
  // *this is not changed.
  const Number operator++(int n);
  const Number operator--(int n);

  // The conversion operators are not explicit either, so a Number converts silently to any of
  // these built-in types in an assignment, an initialization or a call.
  operator signed char() const;
  operator char() const;
  operator unsigned char() const;
  operator short() const;
  operator unsigned short() const;
  operator int() const;
  operator unsigned int() const;
  operator long() const;
  operator unsigned long() const;
  operator float() const;
  operator double() const;
  operator long double() const;

  // fmt and nlsParam are text arguments of the same kind as the format and NLS parameters of the
  // call library's OCINumberToText and OCINumberFromText.
  std::string toText(const Environment* envp, const std::string& fmt,
                     const std::string& nlsParam = "") const;
  void fromText(const Environment* envp, const std::string& number, const std::string& fmt,
                const std::string& nlsParam = "");

  // The value's 22-byte representation, and back.
  Bytes toBytes() const;
  void fromBytes(const Bytes& bytes);

  bool isNull() const;
  void setNull();

  const Number shift(int dig) const;
  const Number intPower(int exp) const;
  const Number trunc(int decplace) const;
  const Number round(int decplace) const;
  const Number prec(int digits) const;
  const Number ceil() const;
  const Number floor() const;
  const Number squareroot() const;
  const Number sin() const;
  const Number cos() const;
  const Number tan() const;
  const Number hypSin() const;
  const Number hypCos() const;
  const Number hypTan() const;
  const Number arcSin() const;
  const Number arcCos() const;
  const Number arcTan() const;
  const Number arcTan2(const Number& val) const;
  const Number power(const Number& val) const;
  const Number exp() const;
  const Number ln() const;
  const Number log(const Number& val) const;
  int sign() const;

  // Only the four ordering comparisons are declared; no operator== or operator!= appears in this
  // header.
  friend bool operator<(const Number& a, const Number& b);
  friend bool operator<=(const Number& a, const Number& b);
  friend bool operator>(const Number& a, const Number& b);
  friend bool operator>=(const Number& a, const Number& b);

 private:
  // These two classes reach the private OCINumber constructor and getOCINumber.
  friend class vztBindBuff;
  friend class vztFieldBuff;

  void initNumber();
  // Explicit, so a raw OCINumber never becomes a Number by accident; only members of this class
  // and its two friends can call it.
  explicit Number(const OCINumber& number);
  OCINumber getOCINumber() const;

  OCINumber ocinumber;  // first member: its address is the Number's
  bool nullflag;
  OCIEnv* envhp;
  OCIError* errhp;
};

// Declaring the friends again at namespace scope lets ordinary name lookup find them, not only
// argument-dependent lookup.
bool operator<(const Number& a, const Number& b);
bool operator<=(const Number& a, const Number& b);
bool operator>(const Number& a, const Number& b);
bool operator>=(const Number& a, const Number& b);

}  // namespace vudo

#endif
