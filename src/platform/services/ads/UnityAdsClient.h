#pragma once

#include <functional>
#include <string_view>

namespace ads {

// The placement a show without a name plays: a video the player may skip.
inline constexpr std::string_view kUnityDefaultPlacement = "video";

// How one show of Unity Ads ended.
enum class ShowResult { Failed, Skipped, Finished };

// The Unity Ads client. It loads its placements by itself once initialised.
class UnityAdsClient {
public:
    using ShowCallback = std::function<void(ShowResult)>;

    virtual ~UnityAdsClient() = default;

    virtual bool isSupported() const = 0;  // whether the device can play its advertisements
    virtual void Initialize(std::string_view gameId) = 0;
    virtual bool IsReady(std::string_view placementId = kUnityDefaultPlacement) const = 0;
    // Exactly one result per show: failed when nothing could be shown.
    virtual void Show(std::string_view placementId, ShowCallback onResult) = 0;
};

}  // namespace ads
