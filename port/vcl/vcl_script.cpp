// The UI script: one step a line, played by the innermost modal loop when
// it is idle. Action steps wait for what they name to exist, show and be
// enabled; reading steps for it to exist; every wait ends after the step
// timeout with a failure that ends every modal run with result 2. Headless,
// a loop left idle that long once the script has ended, or with none at
// all, fails the same way: nothing else could end it.
#include "vcl_script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "vcl.h"
#include "vcl_loop.h"
#include "vcl_peer.h"
#include "vcl_reader.h"
#include "vcl_utf8.h"

namespace vxvcl {

namespace {

struct Step {
    int Line;
    String Text;
    std::vector<String> W;
    String Error; // a line that could not be split
};

struct State {
    bool Tried = false;
    bool Active = false;
    bool Failed = false;
    std::vector<Step> Steps;
    size_t Next = 0;
    bool Started = false;
    uint64_t StepStart = 0;
    uint64_t LastActivity = 0;
    int TimeoutMs = 10000;
    // The half-done press of "press", for "release".
    TWeak<TControl> Pressed;
    TMouseButton PressedButton = mbLeft;
    TPoint PressedAt;
};

State &St() {
    static State *s = new State;
    return *s;
}

void Parse(State &s, const String &text) {
    s.Steps.clear();
    std::istringstream in(text);
    String line;
    int n = 0;
    while (std::getline(in, line)) {
        n++;
        Step st;
        st.Line = n;
        st.Text = Trim(line);
        if (!VxSplitWords(line, st.W, st.Error)) {
            s.Steps.push_back(st);
            continue;
        }
        if (!st.W.empty()) s.Steps.push_back(st);
    }
    s.Next = 0;
    s.Started = false;
    s.Failed = false;
    s.Active = true;
    s.LastActivity = NowMs();
}

void ReadTimeout(State &s) {
    if (const char *t = getenv("VX_UI_TIMEOUT")) {
        int v = StrToIntDef(t, -1);
        if (v > 0) s.TimeoutMs = v;
    }
}

void EnsureLoaded() {
    State &s = St();
    if (s.Tried) return;
    s.Tried = true;
    ReadTimeout(s);
    const char *path = getenv("VX_UI_SCRIPT");
    if (path == nullptr || *path == 0) return;
    std::ifstream f(path);
    if (!f) {
        fprintf(stderr, "ui: cannot read the script %s\n", path);
        s.Active = true;
        s.Failed = true;
        EndAllModal(2);
        return;
    }
    std::stringstream all;
    all << f.rdbuf();
    Parse(s, all.str());
}

void Fail(const Step &st, const String &why) {
    State &s = St();
    fprintf(stderr, "ui: line %d: %s: %s\n", st.Line, st.Text.c_str(), why.c_str());
    fflush(stderr);
    s.Failed = true;
    EndAllModal(2);
}

// A second form of one class under one owner is named NAME_1, NAME_2...:
// the script names them all by NAME.
bool SameForm(const String &name, const String &wanted) {
    if (SameText(name, wanted)) return true;
    if (name.size() <= wanted.size() + 1 || !SameText(name.substr(0, wanted.size()), wanted) ||
        name[wanted.size()] != '_')
        return false;
    for (size_t i = wanted.size() + 1; i < name.size(); i++)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// What a name reaches: a component and the property words after it.
struct Target {
    TComponent *Comp = nullptr;
    String Prop;
};

std::vector<String> SplitDots(const String &name) {
    std::vector<String> out;
    String cur;
    int depth = 0;
    for (char c : name) {
        if (c == '[') depth++;
        if (c == ']') depth--;
        if (c == '.' && depth == 0) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

String Join(const std::vector<String> &v, size_t from) {
    String out;
    for (size_t i = from; i < v.size(); i++) out += (i > from ? "." : "") + v[i];
    return out;
}

Target Resolve(const String &name) {
    Target t;
    std::vector<String> parts = SplitDots(name);
    if (TForm *inner = InnermostForm()) {
        if (TComponent *c = inner->FindComponent(parts[0])) {
            t.Comp = c;
            t.Prop = Join(parts, 1);
            return t;
        }
    }
    // The innermost modal form when it has that name, else the live form of
    // that name, else one of its class's further instances.
    TForm *named = InnermostForm();
    if (named != nullptr && !SameForm(named->GetName(), parts[0])) named = nullptr;
    if (named == nullptr) named = Screen->FindForm(parts[0]);
    for (int i = Screen->GetFormCount() - 1; named == nullptr && i >= 0; i--)
        if (SameForm(Screen->GetForm(i)->GetName(), parts[0])) named = Screen->GetForm(i);
    if (TForm *f = named) {
        if (parts.size() > 1) {
            if (TComponent *c = f->FindComponent(parts[1])) {
                t.Comp = c;
                t.Prop = Join(parts, 2);
                return t;
            }
        }
        t.Comp = f;
        t.Prop = Join(parts, 1);
    }
    return t;
}

bool IsShown(TComponent *c) {
    if (TControl *ctl = dynamic_cast<TControl *>(c)) {
        TForm *f = ctl->GetParentForm();
        return ctl->Showing() && f != nullptr && f->GetVisible();
    }
    if (TMenuItem *m = dynamic_cast<TMenuItem *>(c)) return m->GetVisible();
    return true;
}

bool IsEnabled(TComponent *c) {
    if (TControl *ctl = dynamic_cast<TControl *>(c)) return ctl->IsEnabledChain();
    if (TMenuItem *m = dynamic_cast<TMenuItem *>(c)) return m->GetEnabled();
    if (TTimer *t = dynamic_cast<TTimer *>(c)) return t->GetEnabled();
    return true;
}

enum Outcome { Wait, Ready, Bad };

// Whether an action step's component is there; why says what is missing.
Outcome ReadyFor(const String &name, TComponent *&c, String &why) {
    c = Resolve(name).Comp;
    if (c == nullptr) return why = name + " does not exist", Wait;
    if (!IsShown(c)) return why = name + " is not visible", Wait;
    if (!IsEnabled(c)) return why = name + " is not enabled", Wait;
    return Ready;
}

Outcome ReadProp(const String &spec, String &value, String &why) {
    Target t = Resolve(spec);
    if (t.Comp == nullptr) return why = SplitDots(spec)[0] + " does not exist", Wait;
    if (t.Prop.empty()) return why = "no property named in " + spec, Bad;
    if (!t.Comp->GetPropText(t.Prop, value)) return why = "no property " + t.Prop, Bad;
    return Ready;
}

bool ParseInt(const String &s, int &v) {
    v = StrToIntDef(s, -0x7fffffff);
    return v != -0x7fffffff;
}

WORD KeyCode(const String &s) {
    static const struct {
        const char *Name;
        WORD Key;
    } names[] = {{"VK_RETURN", VK_RETURN}, {"VK_ESCAPE", VK_ESCAPE}, {"VK_SPACE", VK_SPACE},
                 {"VK_TAB", VK_TAB},       {"VK_BACK", VK_BACK},     {"VK_UP", VK_UP},
                 {"VK_DOWN", VK_DOWN},     {"VK_LEFT", VK_LEFT},     {"VK_RIGHT", VK_RIGHT},
                 {"VK_HOME", VK_HOME},     {"VK_END", VK_END},       {"VK_PRIOR", VK_PRIOR},
                 {"VK_NEXT", VK_NEXT},     {"VK_DELETE", VK_DELETE}, {"VK_INSERT", VK_INSERT}};
    for (const auto &n : names)
        if (SameText(s, n.Name)) return n.Key;
    int v;
    if (ParseInt(s, v) && v > 0 && v < 256) return (WORD)v;
    return 0;
}

// The character a key gives with the modifiers held (US layout): Ctrl and
// a letter its control character, none with Alt.
char KeyChar(WORD key, TShiftState shift) {
    bool up = shift.Contains(ssShift);
    if (shift.Contains(ssCtrl)) return key >= 'A' && key <= 'Z' ? (char)(key - 'A' + 1) : 0;
    if (shift.Contains(ssAlt)) return 0;
    if (key == VK_RETURN) return '\r';
    if (key == VK_ESCAPE) return 27;
    if (key == VK_BACK) return '\b';
    if (key == VK_TAB) return '\t';
    if (key == VK_SPACE) return ' ';
    if (key >= '0' && key <= '9') return up ? ")!@#$%^&*("[key - '0'] : (char)key;
    if (key >= 'A' && key <= 'Z') return up ? (char)key : (char)(key - 'A' + 'a');
    return 0;
}

WORD CharKey(char c) {
    if (c >= 'a' && c <= 'z') return (WORD)(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return (WORD)c;
    if (c == ' ') return VK_SPACE;
    if (c == '\r' || c == '\n') return VK_RETURN;
    if (c == '.') return 0xBE;
    if (c == ':' || c == ';') return 0xBA;
    if (c == '-') return 0xBD;
    return 0;
}

// The control a keyboard's keys reach: a form's focused control (the
// form itself when none).
TWinControl *KeyTarget(TWinControl *named) {
    if (TForm *f = dynamic_cast<TForm *>(named))
        if (TWinControl *focused = f->GetActiveControl()) return focused;
    return named;
}

void Press(TControl *c, TMouseButton b, TPoint p, bool dbl) {
    c->InputMouseDown(b, TShiftState(), p.x, p.y, dbl);
}

void Release(TControl *c, TMouseButton b, TPoint p) {
    c->InputMouseUp(b, TShiftState(), p.x, p.y);
}

// A press and release at p; dbl: then the second press with the double
// click and its release. Nothing more once c is gone.
void Gesture(TControl *c, TMouseButton b, TPoint p, bool dbl) {
    TWeak<TControl> self(c);
    Press(c, b, p, false);
    if (self) Release(c, b, p);
    if (dbl) {
        if (self) Press(c, b, p, true);
        if (self) Release(c, b, p);
    }
}

// A click as a mouse gives it, at the control's centre.
void MouseClick(TControl *c) {
    Gesture(c, mbLeft, TPoint(c->GetWidth() / 2, c->GetHeight() / 2), false);
}

// Where a real mouse at x, y of c's bounds presses: the control under
// that point, in its own coordinates.
bool MousePoint(TControl *c, int x, int y, TControl *&hit, TPoint &at, String &why) {
    if (x < 0 || y < 0 || x >= c->GetWidth() || y >= c->GetHeight())
        return why = "the point lies outside " + c->GetName(), false;
    TPoint p(x, y);
    if (TForm *f = dynamic_cast<TForm *>(c)) {
        int side, top, bottom;
        f->FrameSize(side, top, bottom);
        p = TPoint(x - side, y - top);
        if (p.x < 0 || p.y < 0 || p.x >= f->GetClientWidth() || p.y >= f->GetClientHeight())
            return why = "the point lies on the frame of " + c->GetName(), false;
    }
    hit = c;
    if (TWinControl *w = dynamic_cast<TWinControl *>(c)) hit = w->ControlAtPos(p, true);
    TPoint from = c->ClientOrigin(), to = hit->ClientOrigin();
    at = TPoint(p.x - (to.x - from.x), p.y - (to.y - from.y));
    return true;
}

bool CellPoint(TStringGrid *g, const String &cs, const String &rs, TPoint &p, String &why) {
    int col, row;
    if (!ParseInt(cs, col) || !ParseInt(rs, row)) return why = "column and row are numbers", false;
    if (row >= g->GetFixedRows()) g->ScrollToRow(row);
    TRect r = g->CellRect(col, row);
    if (r.Width() <= 0 || r.Height() <= 0) return why = "the cell is not shown", false;
    p = TPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    return true;
}

bool ButtonOf(const String &s, TMouseButton &b, bool &dbl) {
    dbl = false;
    if (s == "left")
        b = mbLeft;
    else if (s == "right")
        b = mbRight;
    else if (s == "middle")
        b = mbMiddle;
    else if (s == "double")
        b = mbLeft, dbl = true;
    else
        return false;
    return true;
}

// Plays st; Wait keeps it for the next idle round.
Outcome Play(Step &st, String &why) {
    State &s = St();
    const std::vector<String> &w = st.W;
    const String &op = w[0];
    size_t n = w.size();
    auto usage = [&](const char *u) {
        why = String("usage: ") + u;
        return Bad;
    };
    uint64_t now = NowMs();

    if (op == "sleep") {
        int ms;
        if (n != 2 || !ParseInt(w[1], ms) || ms < 0) return usage("sleep MS");
        return now - s.StepStart >= (uint64_t)ms ? Ready : (why = "sleeping", Wait);
    }
    if (op == "wait" && n == 2) {
        TForm *f = InnermostForm();
        if (f != nullptr && SameForm(f->GetName(), w[1]) && !InnermostMenu()) return Ready;
        why = w[1] + " is not the innermost modal form";
        return Wait;
    }
    if (op == "wait" || op == "expect") {
        if (n != 3) return usage("wait NAME.PROP TEXT");
        String v;
        Outcome o = ReadProp(w[1], v, why);
        if (o != Ready) return op == "expect" && o == Wait ? Bad : o;
        if (v == w[2]) return Ready;
        why = w[1] + " is '" + v + "', not '" + w[2] + "'";
        return op == "expect" ? Bad : Wait;
    }
    if (op == "print") {
        if (n != 2) return usage("print NAME.PROP");
        String v;
        Outcome o = ReadProp(w[1], v, why);
        if (o != Ready) return o;
        // A value from outside (a device's name) never reaches the terminal
        // as its commands.
        printf("%s=%s\n", w[1].c_str(), EscapeControls(v).c_str());
        fflush(stdout);
        return Ready;
    }
    if (op == "close") {
        if (n != 1) return usage("close");
        if (TPopupMenu *m = InnermostMenu()) {
            s.Next++, s.Started = false;
            m->CloseUp();
            return Ready;
        }
        TForm *f = InnermostForm();
        if (f == nullptr) return why = "no modal form", Wait;
        s.Next++, s.Started = false;
        f->Close();
        return Ready;
    }
    if (op == "shot") {
        if (n != 2) return usage("shot FILE");
        TForm *f = InnermostForm();
        if (f == nullptr) return why = "no modal form", Wait;
        if (!Windowed()) {
            // A note, not a failure: only failures begin with "ui: ".
            fprintf(stderr, "ui note: line %d: shot: headless, no picture\n", st.Line);
            return Ready;
        }
        PeerFlush();
        if (!PeerShot(f, InnermostMenu(), w[1], why)) return Bad;
        return Ready;
    }

    // Steps that act on a component.
    static const struct {
        const char *Op;
        size_t Args;
        const char *Usage;
    } acts[] = {{"click", 2, "click NAME"},
                {"set", 3, "set NAME TEXT"},
                {"type", 3, "type NAME TEXT"},
                {"key", 3, "key NAME CODE [shift] [ctrl] [alt]"},
                {"mouse", 5, "mouse NAME X Y BUTTON"},
                {"cell", 5, "cell NAME COL ROW BUTTON"},
                {"press", 5, "press NAME COL ROW BUTTON"},
                {"release", 2, "release NAME"},
                {"move", 4, "move NAME COL ROW"},
                {"tick", 2, "tick NAME"}};
    const char *use = nullptr;
    size_t args = 0;
    for (const auto &a : acts)
        if (op == a.Op) use = a.Usage, args = a.Args;
    if (use == nullptr) return why = "no such step", Bad;
    // The modifiers of a key come after its code.
    TShiftState mods;
    if (op == "key" && n > args) {
        for (size_t i = 3; i < n; i++) {
            if (w[i] == "shift")
                mods << ssShift;
            else if (w[i] == "ctrl")
                mods << ssCtrl;
            else if (w[i] == "alt")
                mods << ssAlt;
            else
                return usage(use);
        }
        n = args;
    }
    if (n != args) return usage(use);
    TComponent *c = nullptr;
    Outcome o = ReadyFor(w[1], c, why);
    if (o != Ready) return o;

    TControl *ctl = dynamic_cast<TControl *>(c);
    TWinControl *win = dynamic_cast<TWinControl *>(c);
    TStringGrid *grid = dynamic_cast<TStringGrid *>(c);
    // Checks first, then the step counts as played before it acts: an
    // action that opens a nested loop goes on with the next step inside it.
    auto played = [&] { s.Next++, s.Started = false; };

    if (op == "click") {
        if (TMenuItem *item = dynamic_cast<TMenuItem *>(c)) {
            played();
            TPopupMenu *m = item->GetMenu();
            if (m != nullptr && m->IsOpen())
                m->Choose(item);
            else
                item->Click();
            return Ready;
        }
        if (ctl == nullptr || dynamic_cast<TForm *>(c))
            return why = w[1] + " cannot be clicked", Bad;
        played();
        MouseClick(ctl);
        return Ready;
    }
    if (op == "set") {
        TEdit *e = dynamic_cast<TEdit *>(c);
        if (e == nullptr) return why = w[1] + " is no edit", Bad;
        played();
        e->SetText(w[2]);
        return Ready;
    }
    if (op == "type") {
        if (win == nullptr) return why = w[1] + " takes no keys", Bad;
        played();
        TWinControl *to = KeyTarget(win);
        // Focused as Tab would focus it (an edit then selects its text).
        if (to != win || !to->Focused()) to->SetFocus();
        TWeak<TWinControl> self(to);
        // Key by key, each character (UTF-8) whole.
        const String &text = w[2];
        for (size_t i = 0; i < text.size() && self;) {
            size_t next = Utf8Next(text, i);
            String ch = text.substr(i, next - i);
            to->InputKey(ch.size() == 1 ? CharKey(ch[0]) : 0, ch, TShiftState());
            i = next;
        }
        return Ready;
    }
    if (op == "key") {
        WORD k = KeyCode(w[2]);
        if (k == 0) return why = "'" + w[2] + "' is no virtual key", Bad;
        if (win == nullptr) return why = w[1] + " takes no keys", Bad;
        played();
        TWinControl *to = KeyTarget(win);
        if (to != win || !to->Focused()) to->SetFocus();
        to->InputKey(k, KeyChar(k, mods), mods);
        return Ready;
    }
    if (op == "mouse") {
        int x, y;
        TMouseButton b;
        bool dbl;
        if (ctl == nullptr) return why = w[1] + " takes no mouse", Bad;
        if (!ParseInt(w[2], x) || !ParseInt(w[3], y)) return why = "X and Y are numbers", Bad;
        if (!ButtonOf(w[4], b, dbl)) return why = "'" + w[4] + "' is no button", Bad;
        TControl *hit;
        TPoint at;
        if (!MousePoint(ctl, x, y, hit, at, why)) return Bad;
        played();
        Gesture(hit, b, at, dbl);
        return Ready;
    }
    if (op == "tick") {
        TTimer *t = dynamic_cast<TTimer *>(c);
        if (t == nullptr) return why = w[1] + " is no timer", Bad;
        played();
        t->Tick();
        return Ready;
    }
    if (op == "release") {
        TControl *p = s.Pressed.Get();
        if (p == nullptr || p != ctl) return why = "no press on " + w[1], Bad;
        played();
        s.Pressed = nullptr;
        Release(p, s.PressedButton, s.PressedAt);
        return Ready;
    }
    if (grid == nullptr) return why = w[1] + " is no grid", Bad;
    TPoint pt;
    if (!CellPoint(grid, w[2], w[3], pt, why)) return Bad;
    if (op == "move") {
        played();
        grid->InputMouseMove(TShiftState(), pt.x, pt.y);
        return Ready;
    }
    TMouseButton b;
    bool dbl;
    if (!ButtonOf(w[4], b, dbl) || (op == "press" && dbl))
        return why = "'" + w[4] + "' is no button", Bad;
    played();
    if (op == "press") {
        s.Pressed = grid;
        s.PressedButton = b;
        s.PressedAt = pt;
        Press(grid, b, pt, false);
        return Ready;
    }
    Gesture(grid, b, pt, dbl);
    return Ready;
}

} // namespace

bool ScriptIdle() {
    EnsureLoaded();
    State &s = St();
    uint64_t now = NowMs();
    if (!s.Active) {
        // Headless and without a script, nothing outside the program can end
        // a modal run: one that waits with nothing to do fails as a script
        // that has ended would, instead of waiting forever.
        if (Windowed() || ModalDepth() == 0 || now - s.LastActivity <= (uint64_t)s.TimeoutMs)
            return false;
        fprintf(stderr,
                "ui: no script (VX_UI_SCRIPT), and a headless modal loop waits with nothing to "
                "do after %d ms\n",
                s.TimeoutMs);
        fflush(stderr);
        s.Active = true;
        s.Failed = true;
        EndAllModal(2);
        return true;
    }
    if (s.Failed) {
        // A run that starts after the failure ends at once as well.
        if (ModalDepth() > 0) EndAllModal(2);
        return false;
    }
    if (s.Next >= s.Steps.size()) {
        if (!Windowed() && ModalDepth() > 0 && now - s.LastActivity > (uint64_t)s.TimeoutMs) {
            Step end;
            end.Line = s.Steps.empty() ? 0 : s.Steps.back().Line;
            end.Text = "(end)";
            Fail(end, "the script has ended and a modal loop still waits");
            return true;
        }
        return false;
    }
    if (!s.Started) {
        s.Started = true;
        s.StepStart = now;
    }
    size_t index = s.Next;
    Step st = s.Steps[index];
    if (!st.Error.empty()) {
        Fail(st, st.Error);
        return true;
    }
    String why;
    Outcome o = Ready;
    // An exception from a handler the step ran gets the application's
    // default handling, as it would for real input; the script goes on.
    if (!Guard([&] { o = Play(st, why); })) o = Ready;
    if (o == Ready) {
        if (s.Next == index) s.Next++, s.Started = false;
        s.LastActivity = NowMs();
        return true;
    }
    if (o == Bad) {
        Fail(st, why);
        return true;
    }
    if (now - s.StepStart >= (uint64_t)s.TimeoutMs) {
        Fail(st, why + " after " + IntToStr(s.TimeoutMs) + " ms");
        return true;
    }
    return false;
}

int ScriptPollMs() {
    EnsureLoaded();
    State &s = St();
    if (!s.Active || s.Failed) return 100;
    return s.Next < s.Steps.size() ? 5 : 50;
}

void ScriptNoteActivity() {
    St().LastActivity = NowMs();
}

void ScriptLoad(const String &text, const String &origin) {
    (void)origin;
    State &s = St();
    s.Tried = true;
    ReadTimeout(s);
    Parse(s, text);
}

void ScriptReset() {
    State &s = St();
    s.Tried = true;
    ReadTimeout(s);
    s.Active = false;
    s.Failed = false;
    s.Steps.clear();
    s.Next = 0;
    s.Started = false;
    s.Pressed = nullptr;
}

bool ScriptFinished() {
    State &s = St();
    return s.Failed || s.Next >= s.Steps.size();
}

bool ScriptFailed() {
    return St().Failed;
}

} // namespace vxvcl
