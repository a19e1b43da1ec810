# The clicks that play the shipped data's menus from outside with xdotool, in an 800 x 600
# window, where its windows put their buttons. Sourced by the scripts that drive the game under
# Xvfb; they set $window to the game's window first.

# A click at (x, y) in the window, then a wait for what it opens (3 s unless given).
orb_click() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.3 mousedown 1 sleep 0.15 mouseup 1
  sleep "${3:-3}"
}

# From the main menu: "Play Game", a new player named $1, "Save"; the quest select is then open.
orb_new_player() {
  orb_click 400 265
  orb_click 400 200 0.5
  xdotool type --delay 50 "$1"
  orb_click 366 451
}

# From the quest select: "Orbalith Quenzara", its first planet "Vessa Shallows", and that
# planet's first level, which is loaded, its bricks laid (in about 15 s) and its name gone.
orb_first_level() {
  orb_click 293 244
  orb_click 87 420
  orb_click 82 226 25
}
