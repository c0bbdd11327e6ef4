/*
 * Keeps the one HostSuites record of the binary, fills it from the host, and turns failed statuses
 * into SuiteError through Check. PropertySet is implemented here on the property suite, and
 * SendHostMessage on the message suite. The order matters: Suites().host must be set before
 * FetchSuites, and the PropertySet methods use Suites().property directly, so they assume
 * FetchSuites has filled it. Plain getters and all setters throw through Check, while the Or
 * getters swallow failures and return their fallback.
 */
#include "ofx/support/Suites.h"

#include "ofx/support/PropertySet.h"

namespace OFX {

HostSuites& Suites() {
    // A function-local static, built on first call; its initialisation is thread-safe under C++11.
    static HostSuites suites;
    return suites;
}

namespace {
template <class Suite>
const Suite* Fetch(const char* name, int version) {
    OfxHost* host = Suites().host;
    // With no host or no fetchSuite the suite stays null, and FetchSuites reports false instead of
    // calling through a null pointer.
    if (!host || !host->fetchSuite) return nullptr;
    return static_cast<const Suite*>(host->fetchSuite(host->host, name, version));
}
}  // namespace

bool FetchSuites() {
    HostSuites& s = Suites();
    s.property = Fetch<OfxPropertySuiteV1>(kOfxPropertySuite, 1);
    s.effect = Fetch<OfxImageEffectSuiteV1>(kOfxImageEffectSuite, 1);
    s.param = Fetch<OfxParameterSuiteV1>(kOfxParameterSuite, 1);
    s.memory = Fetch<OfxMemorySuiteV1>(kOfxMemorySuite, 1);
    s.thread = Fetch<OfxMultiThreadSuiteV1>(kOfxMultiThreadSuite, 1);
    s.message = Fetch<OfxMessageSuiteV1>(kOfxMessageSuite, 1);
    s.timeLine = Fetch<OfxTimeLineSuiteV1>(kOfxTimeLineSuite, 1);
    // timeLine is left out, so a host without a time line suite still passes with that pointer
    // null.
    return s.property && s.effect && s.param && s.memory && s.thread && s.message;
}

void Check(OfxStatus status, const char* what) {
    // what is the property or parameter name given by the caller, so the error names what failed.
    if (status != kOfxStatOK) throw SuiteError{status, what};
}

void PropertySet::setString(const char* name, const std::string& value, int index) {
    Check(Suites().property->propSetString(handle_, name, index, value.c_str()), name);
}
void PropertySet::setInt(const char* name, int value, int index) {
    Check(Suites().property->propSetInt(handle_, name, index, value), name);
}
void PropertySet::setDouble(const char* name, double value, int index) {
    Check(Suites().property->propSetDouble(handle_, name, index, value), name);
}
void PropertySet::setPointer(const char* name, void* value, int index) {
    Check(Suites().property->propSetPointer(handle_, name, index, value), name);
}

std::string PropertySet::getString(const char* name, int index) const {
    char* value = nullptr;
    Check(Suites().property->propGetString(handle_, name, index, &value), name);
    return value ? std::string(value) : std::string();  // host-owned: copy at once
}
int PropertySet::getInt(const char* name, int index) const {
    int value = 0;
    Check(Suites().property->propGetInt(handle_, name, index, &value), name);
    return value;
}
double PropertySet::getDouble(const char* name, int index) const {
    double value = 0;
    Check(Suites().property->propGetDouble(handle_, name, index, &value), name);
    return value;
}
void* PropertySet::getPointer(const char* name, int index) const {
    void* value = nullptr;
    Check(Suites().property->propGetPointer(handle_, name, index, &value), name);
    return value;
}
// The number of values the property holds; a missing property throws instead of giving 0.
int PropertySet::getDimension(const char* name) const {
    int count = 0;
    Check(Suites().property->propGetDimension(handle_, name, &count), name);
    return count;
}

std::string PropertySet::getStringOr(const char* name, const std::string& fallback, int index) const {
    char* value = nullptr;
    // A failed status or a null string both give the fallback, and no error is thrown.
    if (Suites().property->propGetString(handle_, name, index, &value) != kOfxStatOK || !value) return fallback;
    return value;
}
double PropertySet::getDoubleOr(const char* name, double fallback, int index) const {
    double value = 0;
    // Any status other than kOfxStatOK gives the fallback, whatever value was written.
    return Suites().property->propGetDouble(handle_, name, index, &value) == kOfxStatOK ? value : fallback;
}

}  // namespace OFX

namespace OFX {
bool SendHostMessage(void* handle, const char* type, const char* id, const std::string& text) {
    // With no message suite nothing is shown and false is returned.
    if (!Suites().message) return false;
    // The text goes through "%s" so that a '%' in it is never read as a format.
    return Suites().message->message(handle, type, id, "%s", text.c_str()) == kOfxStatOK;
}
}  // namespace OFX
