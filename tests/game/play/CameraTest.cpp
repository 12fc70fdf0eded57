#include "game/play/CameraController.h"
#include "tests/game/play/BallFixture.h"
