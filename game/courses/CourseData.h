// One course record of the course table: its own index, the stroke thresholds as
// stored, the course type, the course camera, the treasure chest's content, and one
// entry per piece in four parallel lists (template name, world position, world
// rotation as Euler degrees, local scale). Entry 0 is the tee.
#pragma once

#include <cstdint>
#include <string>

#include "game/courses/SerializedList.h"
#include "game/courses/Vector3Serializer.h"

class CourseData {
public:
    int32_t courseLevel = 0;                               ///< the record's own course index, 0..109
    int32_t clearStar3 = 0;                                ///< most strokes that still earn 3 stars (as stored)
    int32_t clearStar2 = 0;                                ///< most strokes that still earn 2 stars (as stored)
    int32_t clearStar1 = 0;                                ///< most strokes that still earn 1 star (as stored)
    int32_t gameOver = 0;                                  ///< stroke limit (as stored)
    int32_t courseType = 0;                                ///< course type as entered by the author; informational
    float cameraRadius = 0;                                ///< course camera orbit radius, world units
    float cameraY = 0;                                     ///< course camera height, world units
    int32_t itemType = -1;                                 ///< chest content kind: 0 ball, 1 ticket, -1 none
    int32_t itemNum = -1;                                  ///< chest content number 0..35, -1 none
    SerializedList<std::string> prefabNameList;            ///< template name per piece
    SerializedList<Vector3Serializer> prefabPositionList;  ///< world position per piece
    SerializedList<Vector3Serializer> prefabRotationList;  ///< world Euler degrees per piece
    SerializedList<Vector3Serializer> prefabScaleList;     ///< local scale per piece

    /// Number of pieces: the length of the name list, which drives every build.
    size_t PieceCount() const { return prefabNameList.size(); }
    /// True when the four piece lists have the same length.
    bool ListsAgree() const;

    bool operator==(const CourseData&) const = default;
};
