#include "game/courses/CourseData.h"

bool CourseData::ListsAgree() const {
    const size_t n = prefabNameList.size();
    return prefabPositionList.size() == n && prefabRotationList.size() == n && prefabScaleList.size() == n;
}
