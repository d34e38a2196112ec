// SPDX-License-Identifier: MIT
// Little CMS's profiles, transforms and curves, let go of when their owner goes.
#pragma once

#include <lcms2.h>

#include <memory>

namespace clipview {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using TransformHandle = std::unique_ptr<void, TransformDeleter>;

struct ToneCurveFreer {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using ToneCurveHandle = std::unique_ptr<cmsToneCurve, ToneCurveFreer>;

} // namespace clipview
