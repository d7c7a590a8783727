-- HSL mixer: shifts hue, scales saturation and lightness through the HSL model.
--   sliderVal1  hue shift as a fraction of a turn (0.5 = 180 degrees)
--   sliderVal2  saturation factor (1 = unchanged; 0 gives grey)
--   sliderVal3  lightness factor (1 = unchanged)
--   flagVal1    when set, leave grey pixels alone
--   styleVal1   1 = whole page, 2 = only where the selection mask is above one half
local shift = sliderVal1 * 360
local sat = sliderVal2
local light = sliderVal3
if light == 0 then light = 1 end

for y = bound_y0, bound_y1 do
  for x = bound_x0, bound_x1 do
    if styleVal1 == 1 or get_mask(x, y) > 0.5 then
      local h, s, l = get_hsl(x, y)
      if not (flagVal1 and s == 0) then
        h = (h + shift) % 360
        set_hsl(x, y, h, s * sat, l * light)  -- set_hsl clamps to 0..359 and 0..1
      end
    end
  end
  if is_escape() == 1 then break end
end
