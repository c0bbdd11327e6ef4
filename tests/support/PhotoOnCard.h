#pragma once
// The fixture of the tool programs compared on the card: a Pipeline on a card with 32-bit float
// targets, and the rocket photograph as the picture. Where no display opens the test is skipped.
// Also a chain of tools owned together.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/GpuCompare.h"
#include "support/Photographs.h"

namespace GpuHarness {

class PhotoOnCard : public ::testing::Test {
protected:
    void SetUp() override {
        GPU_REQUIRE_DISPLAY(card_.session);
        ASSERT_TRUE(card_.usable);
        card_.Gl().SetFloat32(true);
        ASSERT_TRUE(Photographs::Load("rocket_crop.ppm", photo_));
    }

    PipelineOnCard card_;
    FloatBufferRGBA photo_;
};

struct OwnedChain {
    std::vector<std::unique_ptr<PipelineScope::ToolBase>> tools;
    ToolChain Pointers() const {
        ToolChain chain;
        for (const auto& t : tools) chain.push_back(t.get());
        return chain;
    }
};

}  // namespace GpuHarness
