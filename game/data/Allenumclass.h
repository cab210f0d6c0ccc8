#pragma once

/// The design tables' enumerations.
class Allenumclass {
public:
    enum class defeateventType { bowgive = 0 };
    enum class BowType { woodenbow = 0, coolbow = 1, blackbow = 2, firebow = 3, bombbow = 4, thunderbow = 5 };
};
