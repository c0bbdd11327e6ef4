#pragma once
// A small OpenFX host for tests: loads a plug-in binary by path as hosts do, offers the suites the
// plug-in fetches over property sets of its own, and drives the actions.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ofx/api/OfxImageEffect.h"

namespace TestOfx {

struct Property {
    char type = 's';  // 'i' int, 'd' double, 's' string, 'p' pointer
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<std::string> strings;
    std::vector<void*> pointers;
    int Dimension() const;
};

struct PropSet {
    std::map<std::string, Property> props;
    OfxPropertySetHandle Handle() { return reinterpret_cast<OfxPropertySetHandle>(this); }
    bool Has(const std::string& name) const { return props.count(name) != 0; }
    const Property& At(const std::string& name) const { return props.at(name); }
    void SetInt(const std::string& name, std::vector<int> v);
    void SetDouble(const std::string& name, std::vector<double> v);
    void SetString(const std::string& name, std::vector<std::string> v);
    void SetPointer(const std::string& name, void* p);
};

struct Param {
    std::string name, type;
    PropSet props;
    std::string stringValue;
    int intValue = 0;
};

struct ParamSet {
    PropSet props;
    std::vector<std::unique_ptr<Param>> params;  // in definition order
    Param* Find(const std::string& name);
};

// The frame a clip hands out, in the host's memory, its rows bottom-up or top-down, each row
// followed by rowPadding bytes that are no pixels. memory holds height x RowStep() bytes.
struct Frame {
    int width = 0, height = 0;
    std::string depth = kOfxBitDepthByte, components = kOfxImageComponentRGBA;
    int bytesPerPixel = 4;
    bool topDown = false;
    int rowPadding = 0;
    bool noPixels = false;  // handed out with a null data pointer
    std::vector<unsigned char> memory;
    // The address of pixel (x, y), y counted from the bottom.
    unsigned char* Pixel(int x, int y);
    int RowStep() const { return width * bytesPerPixel + rowPadding; }
    int RowBytes() const { return (topDown ? -1 : 1) * RowStep(); }
};

struct Clip {
    std::string name;
    PropSet props;
    Frame frame;
    bool hasImage = true;
};

struct Effect {
    PropSet props;
    ParamSet params;
    std::vector<std::unique_ptr<Clip>> clips;  // in definition order
    Clip* FindClip(const std::string& name);
    OfxImageEffectHandle Handle() { return reinterpret_cast<OfxImageEffectHandle>(this); }
};

struct Message {
    std::string type, text;
    void* handle = nullptr;  // the effect instance it was shown on, or null
};

class Host {
public:
    Host();
    ~Host();

    // dlopen the binary, find the entry points, check and set up plug-in 0. False with a reason.
    bool Load(const std::string& binaryPath, std::string& why);
    OfxPlugin* Plugin() const { return plugin_; }

    OfxStatus Action(const char* action, const void* handle, PropSet* in, PropSet* out);

    OfxStatus LoadAction() { return Action(kOfxActionLoad, nullptr, nullptr, nullptr); }
    OfxStatus UnloadAction() { return Action(kOfxActionUnload, nullptr, nullptr, nullptr); }
    OfxStatus Describe();
    OfxStatus DescribeInContext(const char* context);
    // An instance made from the described context; the look text is the value the host stored.
    Effect* CreateInstance(const std::string& storedLook, OfxStatus& status);
    OfxStatus DestroyInstance(Effect* instance);

    OfxStatus Render(Effect* instance, double time);
    OfxStatus IsIdentity(Effect* instance, double time, std::string& clip);
    // The user (or the host) changes a parameter; the plug-in then hears of it. Changes the plug-in
    // makes itself are followed by their own notices, as a host does.
    OfxStatus UserChangesParam(Effect* instance, const std::string& name, const std::string& reason, double time);
    OfxStatus SetCustomValue(Effect* instance, const std::string& name, const std::string& text, double time);

    Effect& Descriptor() { return descriptor_; }
    Effect& ContextDescriptor() { return contextDescriptor_; }
    std::vector<Message>& Messages() { return messages_; }
    int OpenImages() const { return openImages_; }

    bool offerTimeLine = true;
    double timeLineTime = 0;
    double lastImageTime = -1;  // the time of the last image a clip handed out

    // The C suites reach the one live host through this.
    static Host* Current();

    // Suite helpers used by the C callbacks.
    void Post(const std::string& type, const std::string& text, void* handle) {
        messages_.push_back({type, text, handle});
    }
    void ImageOpened(double time) {
        ++openImages_;
        lastImageTime = time;
    }
    void ImageReleased() { --openImages_; }
    void QueueChange(Effect* instance, const std::string& name) { pending_.push_back({instance, name}); }

private:
    OfxStatus DeliverPendingChanges(double time);

    void* library_ = nullptr;
    OfxPlugin* plugin_ = nullptr;
    PropSet hostProps_;
    OfxHost host_{};
    Effect descriptor_, contextDescriptor_;
    std::vector<std::unique_ptr<Effect>> instances_;
    std::vector<Message> messages_;
    int openImages_ = 0;
    std::vector<std::pair<Effect*, std::string>> pending_;
};

}  // namespace TestOfx
