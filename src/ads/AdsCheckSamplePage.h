#pragma once

#include "platform/engine/Component.h"

// The buttons of the ads-check page, one per operation of the test adapter
// (AdsDisplayCheck); each logs its name first, so that a tester can follow
// the log next to what the networks did.
class AdsCheckSamplePage : public engine::Component {
public:
    // ------------------------------------------------------------ AdMob
    void AdmobInterstitalLoad();
    void AdmobInterstitialShow();
    void AdmobRewardedLoad();
    void AdmobRewardedShow();

    // ------------------------------------------------------------ Unity Ads
    void UnityInterstitalShow();
    void UnityRewardedShow();

    // ------------------------------------------------------------ ironSource
    void IronSourceInterstitalLoad();
    void IronSourceInterstitialShow();
    void IronSourceRewardedShow();
    void IronSourceValidate();

    // ------------------------------------------------------------ leaving
    void Back();
};
