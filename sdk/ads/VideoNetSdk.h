// What the video network adapter needs from its SDK: consent metadata, start-up
// with a game id, and loading and showing placements, all reported to one
// listener. Every notification arrives on the engine's main thread.
#pragma once

#include <string>

namespace sdk {

/// Hears everything the video network reports.
class VideoNetListener {
public:
    /// How a show ended.
    enum class CompletionState { Skipped, Completed, Unknown };

    virtual ~VideoNetListener() = default;
    /// The network started, or failed to with an error code and message.
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& error, const std::string& message) = 0;
    /// A placement holds an ad, or failed to get one.
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, const std::string& error,
                                  const std::string& message) = 0;
    /// A show started, was clicked, ended (how), or failed.
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, CompletionState state) = 0;
    virtual void OnShowFailure(const std::string& placementId, const std::string& error,
                               const std::string& message) = 0;
};

class VideoNetSdk {
public:
    virtual ~VideoNetSdk() = default;
    /// Hands the network one metadata entry, such as category "gdpr", "consent" = "true".
    virtual void SetMetaData(const std::string& category, const std::string& key, const std::string& value) = 0;
    /// Starts the network; the outcome goes to `listener`, which must outlive the SDK's use of it.
    virtual void Initialize(const std::string& gameId, bool testMode, VideoNetListener* listener) = 0;
    /// Loads or shows a placement, answered through `listener`.
    virtual void Load(const std::string& placementId, VideoNetListener* listener) = 0;
    virtual void Show(const std::string& placementId, VideoNetListener* listener) = 0;
};

}  // namespace sdk
