// SDL's types by name only, so that headers of the platform's public side need no SDL header.
#pragma once

struct SDL_Window;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;
