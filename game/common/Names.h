#pragma once

/// The names that authored objects and the game's classes agree on: tags, messages and physics
/// layers. A typo here would make a hit silently miss, so the game, its content and the bots spell
/// them through these (the side modes' own tags included).
namespace game_common {

namespace tag {
inline constexpr const char* Enemy = "Enemy";  // a monster's object and body triggers
inline constexpr const char* Ground = "Ground";
inline constexpr const char* Player = "Player";  // the archer, which coins fly to
inline constexpr const char* Arrow = "arrow";
inline constexpr const char* Bottom = "bottom";  // side modes
inline constexpr const char* Goalin = "goalin";  // side modes
}  // namespace tag

namespace message {
/// Sent by arrows to what they hit, with the damage as a double.
inline constexpr const char* TakeDamage = "TakeDamage";
}  // namespace message

namespace layer {
inline constexpr int Default = 0;
inline constexpr int Ground = 8;
inline constexpr int Monster = 9;  // the "Enemy" body triggers
inline constexpr int Arrow = 10;
inline constexpr int Coin = 11;
inline constexpr int MonsterFoot = 12;
inline constexpr int Player = 13;
inline constexpr int Column = 14;    // the platform the archer stands on
inline constexpr int Effect = 15;    // floating texts and other bodies that touch nothing
inline constexpr int Backstop = 16;  // the wall behind the spawn line that only monsters' feet meet
}  // namespace layer

}  // namespace game_common
