/*
 * Answers a request for the form with a log line only.
 */
#include "game/shell/NullConsentGate.h"

#include "engine/core/Log.h"

namespace game {

void NullConsentGate::ShowForm() { engine::Log::Line("Consent", "no consent form on this platform"); }

}  // namespace game
