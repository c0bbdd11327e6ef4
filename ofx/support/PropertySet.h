#pragma once
// Typed access to a host property set. Getters throw SuiteError for a missing property unless a
// fallback is given; setters always throw on failure.
#include <string>

#include "ofx/api/OfxCore.h"

namespace OFX {

class PropertySet {
public:
    explicit PropertySet(OfxPropertySetHandle handle = nullptr) : handle_(handle) {}
    OfxPropertySetHandle handle() const { return handle_; }

    void setString(const char* name, const std::string& value, int index = 0);
    void setInt(const char* name, int value, int index = 0);
    void setDouble(const char* name, double value, int index = 0);
    void setPointer(const char* name, void* value, int index = 0);

    std::string getString(const char* name, int index = 0) const;
    int getInt(const char* name, int index = 0) const;
    double getDouble(const char* name, int index = 0) const;
    void* getPointer(const char* name, int index = 0) const;
    int getDimension(const char* name) const;

    std::string getStringOr(const char* name, const std::string& fallback, int index = 0) const;
    double getDoubleOr(const char* name, double fallback, int index = 0) const;

private:
    OfxPropertySetHandle handle_;
};

}  // namespace OFX
