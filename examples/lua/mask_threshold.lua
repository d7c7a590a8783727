-- Threshold by the mask: pixels whose grey value is above sliderVal1 become the brush
-- colour (get_color), the others colour bank 1 (get_color1). Only pixels the selection mask
-- covers by more than sliderVal2 are touched; the end of the run loads the result through
-- the selection, so a soft selection still gives a soft edge.
--   flagVal1  when set, swap the two colours
local level = sliderVal1
local cover = sliderVal2

local hr, hg, hb = get_color()
local lr, lg, lb = get_color1()
if flagVal1 then hr, hg, hb, lr, lg, lb = lr, lg, lb, hr, hg, hb end

for y = bound_y0, bound_y1 do
  for x = bound_x0, bound_x1 do
    if get_mask(x, y) > cover then
      if get_value(x, y) > level then
        set_rgb(x, y, hr, hg, hb)
      else
        set_rgb(x, y, lr, lg, lb)
      end
    end
  end
  if is_escape() == 1 then error("stopped at row " .. y) end
end
