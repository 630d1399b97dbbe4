/*
 * Defines libpq's functions under their own names, so that code calling them links without the
 * library itself. LoadPgLibrary opens the shared library and reports a failure as a message. Each
 * forwarder finds its target by name on its first call, keeps the pointer in a static of its own
 * and passes its arguments and the result through untouched. What they share is the one handle
 * that Library() holds, so a forwarder called before a successful load would look up its name in
 * no library and keep what it got.
 */
#include "store/pg_library.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <string>

namespace store {

namespace {

// The name carries the library's major version, so a libpq with another binary interface is not
// picked up in its place.
constexpr const char* kLibrary = "libpq.so.5";

// Opened on the first call and held in a static, whose initialisation C++ runs once even when
// threads race for it. A null from a failed opening is kept as well, so the load is not tried
// again in this process. The handle is never closed, which keeps the forwarders' pointers valid.
void* Library() {
  // RTLD_NOW resolves the library's undefined functions here, so a missing dependency shows as a
  // failed load and not in the middle of a later call. RTLD_LOCAL keeps its names out of the
  // lookups of libraries loaded afterwards.
  static void* const handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  return handle;
}

// The library's function of that name; LoadPgLibrary has found the library.
template <typename Function>
Function Found(const char* name) {
  // Looking in the handle, and not in the program's global names, finds libpq's function; a global
  // lookup could find the forwarder of the same name, which would then call itself. POSIX lets the
  // object pointer dlsym returns be turned into a function pointer.
  return reinterpret_cast<Function>(::dlsym(Library(), name));
}

}  // namespace

platform::Outcome<> LoadPgLibrary() {
  if (Library() != nullptr) return {};
  // dlerror hands out a message once and then clears it. A second call after a failed load opens
  // nothing anew, so there may be no reason left to add and the text then ends at "cannot be
  // loaded".
  const char* why = ::dlerror();
  return platform::Failure{std::string("the PostgreSQL client library ") + kLibrary +
                           " cannot be loaded" + (why != nullptr ? std::string(": ") + why : "")};
}

}  // namespace store

// Each libpq call the store makes, forwarded to the loaded library.
extern "C" {

// The pattern of the forwarders below: decltype takes the pointer's type from the function itself,
// which has to agree with the declaration in libpq-fe.h, so a wrong signature does not compile.
// The name in quotes is the one part the compiler cannot check against the rest.
PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values,
                          int expandDbname) {
  static const auto f = store::Found<decltype(&PQconnectdbParams)>("PQconnectdbParams");
  return f(keywords, values, expandDbname);
}
ConnStatusType PQstatus(const PGconn* conn) {
  static const auto f = store::Found<decltype(&PQstatus)>("PQstatus");
  return f(conn);
}
char* PQerrorMessage(const PGconn* conn) {
  static const auto f = store::Found<decltype(&PQerrorMessage)>("PQerrorMessage");
  return f(conn);
}
// Hands back the processor that was set before, as libpq does, so a caller can put it back.
PQnoticeProcessor PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor proc, void* arg) {
  static const auto f = store::Found<decltype(&PQsetNoticeProcessor)>("PQsetNoticeProcessor");
  return f(conn, proc, arg);
}
int PQbackendPID(const PGconn* conn) {
  static const auto f = store::Found<decltype(&PQbackendPID)>("PQbackendPID");
  return f(conn);
}
void PQreset(PGconn* conn) {
  static const auto f = store::Found<decltype(&PQreset)>("PQreset");
  f(conn);
}
void PQfinish(PGconn* conn) {
  static const auto f = store::Found<decltype(&PQfinish)>("PQfinish");
  f(conn);
}
PGresult* PQexec(PGconn* conn, const char* query) {
  static const auto f = store::Found<decltype(&PQexec)>("PQexec");
  return f(conn, query);
}
PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths,
                       const int* paramFormats, int resultFormat) {
  static const auto f = store::Found<decltype(&PQexecParams)>("PQexecParams");
  return f(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
           resultFormat);
}
ExecStatusType PQresultStatus(const PGresult* res) {
  static const auto f = store::Found<decltype(&PQresultStatus)>("PQresultStatus");
  return f(res);
}
char* PQresultErrorMessage(const PGresult* res) {
  static const auto f = store::Found<decltype(&PQresultErrorMessage)>("PQresultErrorMessage");
  return f(res);
}
void PQclear(PGresult* res) {
  static const auto f = store::Found<decltype(&PQclear)>("PQclear");
  f(res);
}
int PQntuples(const PGresult* res) {
  static const auto f = store::Found<decltype(&PQntuples)>("PQntuples");
  return f(res);
}
char* PQcmdTuples(PGresult* res) {
  static const auto f = store::Found<decltype(&PQcmdTuples)>("PQcmdTuples");
  return f(res);
}
int PQgetisnull(const PGresult* res, int row, int column) {
  static const auto f = store::Found<decltype(&PQgetisnull)>("PQgetisnull");
  return f(res, row, column);
}
char* PQgetvalue(const PGresult* res, int row, int column) {
  static const auto f = store::Found<decltype(&PQgetvalue)>("PQgetvalue");
  return f(res, row, column);
}
int PQgetlength(const PGresult* res, int row, int column) {
  static const auto f = store::Found<decltype(&PQgetlength)>("PQgetlength");
  return f(res, row, column);
}
int PQfformat(const PGresult* res, int column) {
  static const auto f = store::Found<decltype(&PQfformat)>("PQfformat");
  return f(res, column);
}
unsigned char* PQunescapeBytea(const unsigned char* from, size_t* length) {
  static const auto f = store::Found<decltype(&PQunescapeBytea)>("PQunescapeBytea");
  return f(from, length);
}
// Memory that libpq allocated, such as PQunescapeBytea's result, goes back through here so that
// the library which allocated it also frees it.
void PQfreemem(void* ptr) {
  static const auto f = store::Found<decltype(&PQfreemem)>("PQfreemem");
  f(ptr);
}
PQconninfoOption* PQconninfoParse(const char* conninfo, char** errmsg) {
  static const auto f = store::Found<decltype(&PQconninfoParse)>("PQconninfoParse");
  return f(conninfo, errmsg);
}
void PQconninfoFree(PQconninfoOption* connOptions) {
  static const auto f = store::Found<decltype(&PQconninfoFree)>("PQconninfoFree");
  f(connOptions);
}

PGconn* PQconnectStartParams(const char* const* keywords, const char* const* values,
                             int expandDbname) {
  static const auto f = store::Found<decltype(&PQconnectStartParams)>("PQconnectStartParams");
  return f(keywords, values, expandDbname);
}
PostgresPollingStatusType PQconnectPoll(PGconn* conn) {
  static const auto f = store::Found<decltype(&PQconnectPoll)>("PQconnectPoll");
  return f(conn);
}
PQconninfoOption* PQconninfo(PGconn* conn) {
  static const auto f = store::Found<decltype(&PQconninfo)>("PQconninfo");
  return f(conn);
}
int PQsetnonblocking(PGconn* conn, int arg) {
  static const auto f = store::Found<decltype(&PQsetnonblocking)>("PQsetnonblocking");
  return f(conn, arg);
}
int PQsocket(const PGconn* conn) {
  static const auto f = store::Found<decltype(&PQsocket)>("PQsocket");
  return f(conn);
}
int PQflush(PGconn* conn) {
  static const auto f = store::Found<decltype(&PQflush)>("PQflush");
  return f(conn);
}
int PQisBusy(PGconn* conn) {
  static const auto f = store::Found<decltype(&PQisBusy)>("PQisBusy");
  return f(conn);
}
int PQconsumeInput(PGconn* conn) {
  static const auto f = store::Found<decltype(&PQconsumeInput)>("PQconsumeInput");
  return f(conn);
}
char* PQresultErrorField(const PGresult* res, int fieldcode) {
  static const auto f = store::Found<decltype(&PQresultErrorField)>("PQresultErrorField");
  return f(res, fieldcode);
}
PGresult* PQgetResult(PGconn* conn) {
  static const auto f = store::Found<decltype(&PQgetResult)>("PQgetResult");
  return f(conn);
}
int PQsendQuery(PGconn* conn, const char* query) {
  static const auto f = store::Found<decltype(&PQsendQuery)>("PQsendQuery");
  return f(conn, query);
}
int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths,
                      const int* paramFormats, int resultFormat) {
  static const auto f = store::Found<decltype(&PQsendQueryParams)>("PQsendQueryParams");
  return f(conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
           resultFormat);
}
int PQputCopyData(PGconn* conn, const char* buffer, int nbytes) {
  static const auto f = store::Found<decltype(&PQputCopyData)>("PQputCopyData");
  return f(conn, buffer, nbytes);
}
int PQputCopyEnd(PGconn* conn, const char* errormsg) {
  static const auto f = store::Found<decltype(&PQputCopyEnd)>("PQputCopyEnd");
  return f(conn, errormsg);
}
// The row comes back through `buffer` in memory of libpq's, to be released with PQfreemem.
int PQgetCopyData(PGconn* conn, char** buffer, int async) {
  static const auto f = store::Found<decltype(&PQgetCopyData)>("PQgetCopyData");
  return f(conn, buffer, async);
}

}  // extern "C"
