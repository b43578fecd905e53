#pragma once
// The board over a paused run: resume, restart, leave. Clicks and the keys
// both work: the arrows move the mark, Enter presses the marked button,
// Escape (the back key) resumes and R restarts. While it is open the run's
// nodes and the scene's physics stand still (see freeze/thaw).
#include <functional>
#include <vector>

#include "scene/KelDialog.h"

class RvTextButton;

class PauseBoard : public KelDialog {
public:
    enum Choice { Resume = 0, Restart = 1, Leave = 2, ChoiceCount = 3 };
    using Chosen = std::function<void(Choice)>;

    // `chosen` gets the button pressed; the caller closes the board.
    static PauseBoard* create(const Chosen& chosen);

    // Stops every scheduled callback and action of `root` and of all its
    // descendants; thaw starts them again where they were.
    static void freeze(eng::Node* root);
    static void thaw(eng::Node* root);

    RvTextButton* getButton(Choice c) const { return buttons[static_cast<size_t>(c)]; }
    // The button Enter presses.
    Choice getMarked() const { return marked; }

    void onKeyBack() override;
    void onEnter() override;

private:
    bool initWithChosen(const Chosen& chosen);
    void mark(Choice c);
    void choose(Choice c);

    Chosen chosen;
    std::vector<RvTextButton*> buttons;
    Choice marked = Resume;
    bool done = false;
};
