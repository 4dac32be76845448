// IInput: the keyboard as the frame loop sees it (a driver fills it before each frame).
//
// GetKeyDown is true only in the frame in which the key went down; GetKey while it is held.
// Main thread only. Pointer and touch input belong to the same interface when a driver has them.
#pragma once

namespace Engine {

// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, UpArrow, DownArrow, LeftArrow, RightArrow,
};
// clang-format on

class IInput {
public:
    virtual ~IInput() = default;
    virtual bool GetKeyDown(KeyCode key) const = 0;
    virtual bool GetKey(KeyCode key) const = 0;
};

}  // namespace Engine
