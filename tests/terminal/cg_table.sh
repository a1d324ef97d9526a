# The CG table in a real terminal: read the simulated radio, open the table
# from the Change menu, F1 shows its help and F10 comes back to it, an
# entry's kind changes with the arrows, F10 returns to the Change menu and
# Esc from the table goes to the main menu.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench


start_shell 80 25
start_workbench --simulate
read_simulated_radio

press F4 "the Change menu" 4 1 "CHANGE "
press F2 "the CG table" 4 1 "CHANGE/CG TABLE"
wait_for "page 1" text_at 3 1 "PAGE 1  OF 2"
wait_for "the radio's entry 2" text_at 12 2 "02)   DCG           023           023"
wait_for "the kind prompt" text_at 1 41 "Use ↑↓ Keys to Select Type."

press F1 "the table's help" 4 1 "CHANGE/CG TABLE/HELP"
wait_for "its first page" text_at 6 1 "CG TABLE"
press F2 "the keyboard help" 4 1 "CHANGE/CG TABLE/HELP/KEYBOARD"
wait_for "its text" text_at 6 1 "KEYS ON THE CG TABLE"
press F10 "the table's help again" 4 1 "CHANGE/CG TABLE/HELP "
press F10 "the table again" 4 1 "CHANGE/CG TABLE "
wait_for "page 1 drawn again" text_at 11 2 "01)   TCG   100.0    1Z   100.0    1Z"

# Entry 4 has no tone: Down makes it TCG at 67.0 Hz, Up takes it back.
press Enter "entry 1's transmit tone" 1 41 "Use ↑↓ Keys to Scroll Value."
press Enter "entry 1's receive tone" 1 41 "Use ↑↓ Keys to Scroll Value."
press Enter "entry 2" 1 41 "Use ↑↓ Keys to Select Type."
press Tab "entry 2's code" 1 41 "Use ↑↓ Keys to Scroll Value."
press Enter "entry 3" 1 41 "Use ↑↓ Keys to Select Type."
press Tab "entry 3's transmit tone" 1 41 "Use ↑↓ Keys to Scroll Value."
press Tab "entry 3's receive tone" 1 41 "Use ↑↓ Keys to Scroll Value."
press Tab "entry 4" 1 41 "Use ↑↓ Keys to Select Type."
press Down "entry 4 as TCG" 14 2 "04)   TCG   067.0    XZ   067.0    XZ"
press Up "entry 4 as None again" 14 2 "04)   None                          "

press PageDown "page 2" 3 1 "PAGE 2  OF 2"
wait_for "entry 17" text_at 11 2 "17)   None"
press F10 "the Change menu" 4 1 "CHANGE "
press F2 "the CG table once more" 4 1 "CHANGE/CG TABLE"
wait_for "page 1 first" text_at 3 1 "PAGE 1  OF 2"
press Escape "the main menu" 4 1 "MAIN "

tmx send-keys -t qn F10
wait_for "the exit box" sh -c "tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'Press F2 to EXIT PROGRAM.'"
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
