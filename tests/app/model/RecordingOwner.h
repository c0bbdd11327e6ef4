#pragma once
#include <string>
#include <vector>

#include "app/model/Parameter.h"
#include "app/model/ParameterOwner.h"

// An owner that logs every notification with the parameter's text at that moment, so a test sees
// both the order of the calls and whether the value changed between them.
class RecordingOwner : public ParameterOwner {
public:
    void DeclareParameters() override {}
    void EditBegins(Parameter* p) override { Log("begin", p); }
    void ValueChanged(Parameter* p) override {
        ParameterOwner::ValueChanged(p);
        Log("changed", p);
    }
    void ValuesChanged(const std::vector<Parameter*>& list) override {
        ParameterOwner::ValuesChanged(list);
        log.push_back("values " + std::to_string(list.size()));
    }
    void PublishValue(int index, Parameter* p) override { published.push_back(std::to_string(index) + ":" + p->Name()); }

    // Adds a parameter and returns it with its own type.
    template <class P>
    P* Own(P* p) {
        Add(p);
        return p;
    }

    std::vector<std::string> log;
    std::vector<std::string> published;

private:
    void Log(const char* what, Parameter* p) {
        std::string text;
        p->Text(text);
        log.push_back(std::string(what) + " " + p->Name() + "=" + text);
    }
};
