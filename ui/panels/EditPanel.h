#pragma once
#include <memory>
#include <vector>

#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/GroupLayout.h"

class ColorPicker;
class EditorServices;
class Parameter;
class ToolPane;
class Twirly;

// The panel that shows the selected tool's parameters in groups: one sub-group per group the tool
// describes, each with its rows, reset button, optional title, disclosure triangle and trackball
// zones. It grows upward from its bottom edge; a cover greys it out while the tool or the look is
// bypassed.
class EditPanel : public ControlPane, public TitleString {
public:
    class SubGroup;

    // A rectangle of a group tied to the values under it, for the trackball mode.
    class TrackballZone {
    public:
        TrackballZone(SubGroup* owner, const Rect& rect, Parameter* primary, Parameter* secondary, Parameter* wheel,
                      double primarySensitivity, double secondarySensitivity, double wheelSensitivity)
            : owner(owner), rect(rect), primary(primary), secondary(secondary), wheel(wheel),
              primarySensitivity(primarySensitivity), secondarySensitivity(secondarySensitivity),
              wheelSensitivity(wheelSensitivity) {}
        virtual ~TrackballZone() = default;
        // dx, dy: pointer motion (y down); dz: the wheel amount.
        virtual void Apply(double dx, double dy, double dz);

        SubGroup* owner;
        Rect rect;  // in the edit panel's coordinates, one pixel larger than asked on every side
        Parameter* primary;
        Parameter* secondary;
        Parameter* wheel;
        double primarySensitivity, secondarySensitivity, wheelSensitivity;

    protected:
        void ApplyWheel(double dz);
    };
    class XYTrackballZone : public TrackballZone {
    public:
        using TrackballZone::TrackballZone;
        void Apply(double dx, double dy, double dz) override;
    };
    class PolarTrackballZone : public TrackballZone {
    public:
        using TrackballZone::TrackballZone;
        void Apply(double dx, double dy, double dz) override;
    };
    class ColorPickerTrackballZone : public TrackballZone {
    public:
        using TrackballZone::TrackballZone;
        void Apply(double dx, double dy, double dz) override;
    };

    using GroupLayout = ::GroupLayout;

    class SubGroup : public ControlPane, public TitleString {
    public:
        SubGroup(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect) {}
        ~SubGroup() override { ClearTrackballZones(); }
        virtual void Refresh(int, EditPanel&) {}

        TrackballZone* AddTrackballZone(const Rect& rect, Parameter* primary, Parameter* secondary, Parameter* wheel,
                                        double s1, double s2, double s3);
        TrackballZone* AddXYTrackballZone(const Rect& rect, Parameter* primary, Parameter* secondary, Parameter* wheel,
                                          double s1, double s2, double s3);
        TrackballZone* AddPolarTrackballZone(const Rect& rect, Parameter* primary, Parameter* secondary, Parameter* wheel,
                                             double s1, double s2, double s3);
        TrackballZone* AddColorPickerTrackballZone(const Rect& rect, ColorPicker* picker = nullptr);
        // The "Show Mask" switch ('shmk') centred at the group's top, bound to showMask when given.
        ControlPane* AddShowMaskToggle(Parameter* showMask);
        void ClearTrackballZones() { zones.clear(); }
        int ZoneCount() const { return static_cast<int>(zones.size()); }

        GroupLayout layout;
        Twirly* twirly = nullptr;
        std::vector<std::unique_ptr<TrackballZone>> zones;

    private:
        TrackballZone* Keep(std::unique_ptr<TrackballZone> zone);
        Rect ZoneRect(const Rect& rect) const;
    };

    class Cover : public ControlPane {
    public:
        using ControlPane::ControlPane;
        void DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    };

    // host: the editor whose selected tool the trackball zones steer.
    EditPanel(ControlPane* parent, const Rect& rect, EditorServices* host) : ControlPane(parent, rect), host_(host) {}
    ~EditPanel() override;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    int NotifyCommand(ControlPane* sender) override;

    // Replaces the content with the tool's groups; null empties the panel.
    void ShowTool(ToolPane* tool);
    ToolPane* Tool() const { return tool_; }
    // Drops the content when it shows this tool: its rows are bound to the tool's parameters.
    void Release(ToolPane* tool);
    void RelayoutSubGroups();
    void RefreshSubGroups();
    void AddCover();
    void RemoveCover();
    bool Covered() const;
    int GroupCount() const { return groupCount_; }
    int ZoneCount() const;
    TrackballZone* ZoneAt(int index) const;
    void StepZoneFocus(bool forward);
    void ApplyZoneDrag(double dx, double dy, double dz);

private:
    ToolPane* FocusTool() const;
    void DeleteContent();

    EditorServices* const host_;
    ToolPane* tool_ = nullptr;
    int groupCount_ = 0;
};
