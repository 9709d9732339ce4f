#pragma once

/// Marks the page the manager opens on its first frame (the game screen).
struct IStartPage {
    virtual ~IStartPage() = default;
};
