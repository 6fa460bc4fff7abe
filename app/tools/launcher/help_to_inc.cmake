# Turns the help text that mahjong-tools-commands prints into a C++ string
# literal for the launcher: cmake -DIN=help.txt -DOUT=tools_help.inc -P this.
file(READ "${IN}" text)
file(WRITE "${OUT}.tmp" "R\"mahjong_help(${text})mahjong_help\"\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
