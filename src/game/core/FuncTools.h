#pragma once
// Small numeric helpers: version comparison, sprite angles and free integer ids. Stateless.
#include <string_view>

class FuncTools {
  public:
    // Compares dotted versions part by part ("1.10" > "1.9", "1.2" == "1.2.0"); a part that
    // is not an integer, or is missing, counts as 0. Returns 1, -1 or 0.
    static int DotNumCompare(std::string_view n1, std::string_view n2);
    // Degrees that turn a sprite pointing up towards (dx, dy): right -90, left 90, down 180.
    static float Vector2ToAngle(float dx, float dy);
    // The angle brought into (-180, 180] by whole turns.
    static float GetNormalAngles(float ang);
    // The smallest key from 0 upwards that none of the integer-keyed tables holds.
    template <class... Maps>
    static int GetIntDictionaryEmptyId(const Maps&... dics) {
        int id = 0;
        while ((dics.count(id) || ...)) ++id;
        return id;
    }
};
