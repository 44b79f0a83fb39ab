<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>设置…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>正式邮件</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>商务信件格式</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>随性聊天</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>口语化轻松语气</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>条列笔记</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>条列式重点整理</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>对 AI 编程助手下指令</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>翻译为英文</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>自然流畅英文翻译</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>人名</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>品牌 / 产品</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>客户 / 厂商</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>技术 / 专业</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>地点</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>录音中⋯</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>输入中⋯</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>处理中⋯</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>错误：</translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>静音输入</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>打开 </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>退出 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>检查更新…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ 快捷键暂时失效：</translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation>，前往处理</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>录音需要</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>辅助功能</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>快捷键与文字插入需要</translation>
    </message>
    <message>
        <source>讀取輸入欄位與選取文字需要</source>
        <translation>读取输入栏与选取文字需要</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>屏幕录制</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>屏幕上下文需要</translation>
    </message>
    <message>
        <source>部分功能需要設定</source>
        <translation>部分功能需要设置</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>前往设置</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>过去一年共 %1 字</translation>
    </message>
    <message>
        <source>字</source>
        <translation>字</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>无使用</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>账号</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>尚未登录</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>已登录</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo 用户</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>管理你的登录状态</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>新版本 v%1 下载中…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>新版本下载中…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 重新启动以更新到 v%1</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 重新启动以完成更新</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>正在重新启动…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>正在检查更新…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>更新已就绪</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 已准备好，重新启动即可完成更新。</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>安装没有完成，请再试一次。</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>正在下载更新</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>正在准备更新…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 已准备好安装，重新启动即可完成。</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 是目前最新的版本。</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>无法检查更新</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>无法完成更新</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>重新启动</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>知道了</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>新版本 v%1 已就绪</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>新版本已就绪</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>下载完成后，会在你离开电脑时自动重新启动</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>重新启动即可完成更新，只需几秒钟</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>立即重新启动</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>有新版本可用</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>正在准备更新⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>新版本已准备好，重新启动即可完成更新</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>当前版本 %1 已不再支持，请更新至 %2 以继续使用 Murvo Voice。</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>登录 / 注册</translation>
    </message>
    <message>
        <source>你的工具</source>
        <translation>你的工具</translation>
    </message>
    <message>
        <source>今天想做什麼？</source>
        <translation>今天想做什么？</translation>
    </message>
    <message>
        <source>你說的需求，會出現在這裡。</source>
        <translation>你说的需求，会出现在这里。</translation>
    </message>
    <message>
        <source># 產品週會</source>
        <translation># 产品周会</translation>
    </message>
    <message>
        <source>小禾</source>
        <translation>小禾</translation>
    </message>
    <message>
        <source>明天的會議時間有變嗎？</source>
        <translation>明天的会议时间有变吗？</translation>
    </message>
    <message>
        <source>我也想知道，要準備什麼資料？</source>
        <translation>我也想知道，要准备什么资料？</translation>
    </message>
    <message>
        <source>傳訊息到 #產品週會</source>
        <translation>发消息到 #产品周会</translation>
    </message>
    <message>
        <source>呃明天三點那個會…改四點好了，然後報表記得帶</source>
        <translation>呃明天三点那个会…改四点好了，然后报表记得带</translation>
    </message>
    <message>
        <source>明天下午三點的會議改到四點，記得帶第三季報表。</source>
        <translation>明天下午三点的会议改到四点，记得带第三季度报表。</translation>
    </message>
    <message>
        <source>呃幫我做個作品集首頁…用 Next.js，然後簡潔一點</source>
        <translation>呃帮我做个作品集首页…用 Next.js，然后简洁一点</translation>
    </message>
    <message>
        <source>幫我做一個作品集首頁，使用 Next.js，風格簡潔。</source>
        <translation>帮我做一个作品集首页，使用 Next.js，风格简洁。</translation>
    </message>
    <message>
        <source>已插入</source>
        <translation>已插入</translation>
    </message>
    <message>
        <source>潤飾中</source>
        <translation>润色中</translation>
    </message>
    <message>
        <source>聆聽中</source>
        <translation>聆听中</translation>
    </message>
    <message>
        <source>開啟權限後，在這裡試按。</source>
        <translation>开启权限后，在这里试按。</translation>
    </message>
    <message>
        <source>已收到按鍵</source>
        <translation>已收到按键</translation>
    </message>
    <message>
        <source>按下新的快捷鍵，這裡會跟著變。</source>
        <translation>按下新的快捷键，这里会跟着变。</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>今天</translation>
    </message>
    <message>
        <source>昨天</source>
        <translation>昨天</translation>
    </message>
    <message>
        <source>%1秒・%2字</source>
        <translation>%1秒・%2字</translation>
    </message>
    <message>
        <source>找不到「%1」</source>
        <translation>找不到“%1”</translation>
    </message>
    <message>
        <source>快捷鍵防護</source>
        <translation>快捷键防护</translation>
    </message>
    <message>
        <source>安全輸入警示</source>
        <translation>安全输入警示</translation>
    </message>
    <message>
        <source>通知設定</source>
        <translation>通知设置</translation>
    </message>
    <message>
        <source>錄製快捷鍵</source>
        <translation>录制快捷键</translation>
    </message>
    <message>
        <source>按一下開始、再按一下結束；按住說話，放開就出字</source>
        <translation>按一下开始、再按一下结束；按住说话，松开就出字</translation>
    </message>
    <message>
        <source>錄製中⋯</source>
        <translation>录制中⋯</translation>
    </message>
    <message>
        <source>早安</source>
        <translation>早上好</translation>
    </message>
    <message>
        <source>午安</source>
        <translation>下午好</translation>
    </message>
    <message>
        <source>晚安</source>
        <translation>晚上好</translation>
    </message>
    <message>
        <source>早安，%1</source>
        <translation>早上好，%1</translation>
    </message>
    <message>
        <source>午安，%1</source>
        <translation>下午好，%1</translation>
    </message>
    <message>
        <source>晚安，%1</source>
        <translation>晚上好，%1</translation>
    </message>
    <message>
        <source>按一下</source>
        <translation>按一下</translation>
    </message>
    <message>
        <source>開始和停止口述，或按住說話、放開出字</source>
        <translation>开始和停止口述，或按住说话、松开出字</translation>
    </message>
    <message>
        <source>使用統計</source>
        <translation>使用统计</translation>
    </message>
    <message>
        <source>使用活動</source>
        <translation>使用活动</translation>
    </message>
    <message>
        <source>總口述時間</source>
        <translation>总口述时间</translation>
    </message>
    <message>
        <source>口述字數</source>
        <translation>口述字数</translation>
    </message>
    <message>
        <source>節省時間</source>
        <translation>节省时间</translation>
    </message>
    <message>
        <source>平均口述速度</source>
        <translation>平均口述速度</translation>
    </message>
    <message>
        <source>統計自 %1 起算</source>
        <translation>统计自 %1 起算</translation>
    </message>
    <message>
        <source>選擇能夠捕捉您聲音的麥克風。如果音量條沒有移動，請嘗試其他麥克風。</source>
        <translation>选择能够捕捉您声音的麦克风。如果音量条没有移动，请尝试其他麦克风。</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>自动检测</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>授予權限</source>
        <translation>授予权限</translation>
    </message>
    <message>
        <source>傳送匿名使用資料</source>
        <translation>发送匿名使用数据</translation>
    </message>
    <message>
        <source>預設開啟。啟動時與每天約一次，傳送隨機裝置碼與 App 版本給 </source>
        <translation>默认开启。启动时与每天约一次，发送随机设备码与 App 版本给 </translation>
    </message>
    <message>
        <source>，只用來計算安裝數；不含帳號、用量或口述內容。可隨時關閉。</source>
        <translation>，只用来计算安装数；不含账号、用量或口述内容。可随时关闭。</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>調整快捷鍵、麥克風與語音輸入的方式</source>
        <translation>调整快捷键、麦克风与语音输入的方式</translation>
    </message>
    <message>
        <source>按鍵</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>錄音中切換模式快捷鍵</source>
        <translation>录音中切换模式快捷键</translation>
    </message>
    <message>
        <source>搭配數字鍵 1–9 切到對應模式，搭配 A 鍵回到自動配對</source>
        <translation>搭配数字键 1–9 切到对应模式，搭配 A 键回到自动配对</translation>
    </message>
    <message>
        <source>語言與輸入</source>
        <translation>语言与输入</translation>
    </message>
    <message>
        <source>辨識語言</source>
        <translation>识别语言</translation>
    </message>
    <message>
        <source>影響語音辨識與文字潤飾</source>
        <translation>影响语音识别与文字润色</translation>
    </message>
    <message>
        <source>選擇語音輸入使用的麥克風</source>
        <translation>选择语音输入使用的麦克风</translation>
    </message>
    <message>
        <source>螢幕上下文</source>
        <translation>屏幕上下文</translation>
    </message>
    <message>
        <source>錄音時擷取螢幕文字，幫助 AI 理解你在討論什麼</source>
        <translation>录音时截取屏幕文字，帮助 AI 理解你在讨论什么</translation>
    </message>
    <message>
        <source>麥克風待命</source>
        <translation>麦克风待命</translation>
    </message>
    <message>
        <source>按快捷鍵前的聲音也收得到，第一個字不漏</source>
        <translation>按快捷键前的声音也收得到，第一个字不漏</translation>
    </message>
    <message>
        <source>提示音效</source>
        <translation>提示音效</translation>
    </message>
    <message>
        <source>語音輸入開始和結束時播放提示音</source>
        <translation>语音输入开始和结束时播放提示音</translation>
    </message>
    <message>
        <source>語音輸入時系統音量</source>
        <translation>语音输入时系统音量</translation>
    </message>
    <message>
        <source>主題</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>錄音膠囊</source>
        <translation>录音胶囊</translation>
    </message>
    <message>
        <source>常駐顯示麥克風名稱</source>
        <translation>常驻显示麦克风名称</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前麥克風</source>
        <translation>录音时在胶囊上方常驻显示当前麦克风</translation>
    </message>
    <message>
        <source>常駐顯示模式名稱</source>
        <translation>常驻显示模式名称</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前模式，可點擊切換</source>
        <translation>录音时在胶囊上方常驻显示当前模式，可点击切换</translation>
    </message>
    <message>
        <source>系統</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>登入時啟動</source>
        <translation>登录时启动</translation>
    </message>
    <message>
        <source>開機後自動在背景啟動 Murvo Voice</source>
        <translation>开机后自动在后台启动 Murvo Voice</translation>
    </message>
    <message>
        <source>歷史紀錄</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>紀錄保存在本機</source>
        <translation>记录保存在本机</translation>
    </message>
    <message>
        <source>清除全部</source>
        <translation>清除全部</translation>
    </message>
    <message>
        <source>搜尋紀錄…</source>
        <translation>搜索记录…</translation>
    </message>
    <message>
        <source>嘗試其他關鍵字</source>
        <translation>尝试其他关键字</translation>
    </message>
    <message>
        <source>尚無紀錄</source>
        <translation>暂无记录</translation>
    </message>
    <message>
        <source>口述紀錄會顯示在這裡</source>
        <translation>口述记录会显示在这里</translation>
    </message>
    <message>
        <source>確定要清除所有歷史紀錄？</source>
        <translation>确定要清除所有历史记录？</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>保留 30 天</source>
        <translation>保留 30 天</translation>
    </message>
    <message>
        <source>保留 60 天</source>
        <translation>保留 60 天</translation>
    </message>
    <message>
        <source>保留 90 天</source>
        <translation>保留 90 天</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>已複製</source>
        <translation>已复制</translation>
    </message>
    <message>
        <source>終端機</source>
        <translation>终端</translation>
    </message>
    <message>
        <source>← 打開這個</source>
        <translation>← 打开这个</translation>
    </message>
    <message>
        <source>測試快捷鍵・1／2</source>
        <translation>测试快捷键・1／2</translation>
    </message>
    <message>
        <source>測試快捷鍵・2／2</source>
        <translation>测试快捷键・2／2</translation>
    </message>
    <message>
        <source>先開啟
輔助使用。</source>
        <translation>先开启
辅助功能。</translation>
    </message>
    <message>
        <source>按一下 %1，
試試看。</source>
        <translation>按一下 %1，
试试看。</translation>
    </message>
    <message>
        <source>收到了，
可以開始用了。</source>
        <translation>收到了，
可以开始用了。</translation>
    </message>
    <message>
        <source>按下你想用的
新快捷鍵。</source>
        <translation>按下你想用的
新快捷键。</translation>
    </message>
    <message>
        <source>Murvo Voice 需要這個權限，才能收到快捷鍵，並把文字貼到游標位置。</source>
        <translation>Murvo Voice 需要这个权限，才能收到快捷键，并把文字粘贴到光标位置。</translation>
    </message>
    <message>
        <source>Murvo Voice 要靠它讀取游標所在的欄位與選取的文字。</source>
        <translation>Murvo Voice 要靠它读取光标所在的输入栏与选取的文字。</translation>
    </message>
    <message>
        <source>按下後，右邊會出現『聆聽中』，表示 Murvo Voice 收到了。</source>
        <translation>按下后，右边会出现“聆听中”，表示 Murvo Voice 收到了。</translation>
    </message>
    <message>
        <source>在任何 App 按一下 %1 開始說話，再按一下就出字。</source>
        <translation>在任何 App 按一下 %1 开始说话，再按一下就出字。</translation>
    </message>
    <message>
        <source>重新開啟登入</source>
        <translation>重新打开登录</translation>
    </message>
    <message>
        <source>使用 Google 繼續</source>
        <translation>使用 Google 继续</translation>
    </message>
    <message>
        <source>請在瀏覽器完成登入，再回到這裡。</source>
        <translation>请在浏览器完成登录，再回到这里。</translation>
    </message>
    <message>
        <source>只用 Google 驗證身分，不會存取你的文件或郵件。</source>
        <translation>只用 Google 验证身份，不会访问你的文件或邮件。</translation>
    </message>
    <message>
        <source>沒聽到聲音，請再試一次。</source>
        <translation>没听到声音，请再试一次。</translation>
    </message>
    <message>
        <source>錄音沒有完成，請再試一次。</source>
        <translation>录音没有完成，请再试一次。</translation>
    </message>
    <message>
        <source>連線未完成，請再試一次。</source>
        <translation>连接未完成，请再试一次。</translation>
    </message>
    <message>
        <source>選擇工具</source>
        <translation>选择工具</translation>
    </message>
    <message>
        <source>登入 Murvo</source>
        <translation>登录 Murvo</translation>
    </message>
    <message>
        <source>說出第一句</source>
        <translation>说出第一句</translation>
    </message>
    <message>
        <source>更懂你的工作</source>
        <translation>更懂你的工作</translation>
    </message>
    <message>
        <source>測試快捷鍵</source>
        <translation>测试快捷键</translation>
    </message>
    <message>
        <source>開始體驗</source>
        <translation>开始体验</translation>
    </message>
    <message>
        <source>繼續</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>完成設定，啟用快捷鍵</source>
        <translation>完成设置，启用快捷键</translation>
    </message>
    <message>
        <source>字典</source>
        <translation>词典</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>畫面輔助</source>
        <translation>屏幕辅助</translation>
    </message>
    <message>
        <source>加一次，之後每次都寫對</source>
        <translation>加一次，之后每次都写对</translation>
    </message>
    <message>
        <source>同一句話，換不同輸出</source>
        <translation>同一句话，换不同输出</translation>
    </message>
    <message>
        <source>看見你螢幕上的字，再潤飾</source>
        <translation>看见你屏幕上的字，再润色</translation>
    </message>
    <message>
        <source>示例</source>
        <translation>示例</translation>
    </message>
    <message>
        <source>你說</source>
        <translation>你说</translation>
    </message>
    <message>
        <source>寫出來</source>
        <translation>写出来</translation>
    </message>
    <message>
        <source>重看示例</source>
        <translation>重看示例</translation>
    </message>
    <message>
        <source>「先修露瑪套件的登入，就是 use auth session 那段，再補測試，今天先不要上線。」</source>
        <translation>「先修露玛套件的登录，就是 use auth session 那段，再补测试，今天先不要上线。」</translation>
    </message>
    <message>
        <source>先修露瑪套件的登入，就是 use auth session 那段，再補上測試。今天暫不上線。</source>
        <translation>先修露玛套件的登录，就是 use auth session 那段，再补上测试。今天暂不上线。</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入，就是 useAuthSession 那段，再補上測試。今天暫不上線。</source>
        <translation>先修 LumaKit 的登录，就是 useAuthSession 那段，再补上测试。今天暂不上线。</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入，就是 use auth session 那段，再補上測試。今天暫不上線。</source>
        <translation>先修 LumaKit 的登录，就是 use auth session 那段，再补上测试。今天暂不上线。</translation>
    </message>
    <message>
        <source>畫面</source>
        <translation>屏幕</translation>
    </message>
    <message>
        <source>示意編輯器：lumakit 的 auth.ts</source>
        <translation>示意编辑器：lumakit 的 auth.ts</translation>
    </message>
    <message>
        <source>// LumaKit 登入狀態</source>
        <translation>// LumaKit 登录状态</translation>
    </message>
    <message>
        <source>畫面輔助關閉中</source>
        <translation>屏幕辅助已关闭</translation>
    </message>
    <message>
        <source>關閉時，只聽得到聲音</source>
        <translation>关闭时，只听得到声音</translation>
    </message>
    <message>
        <source>讀取畫面中…</source>
        <translation>读取屏幕中…</translation>
    </message>
    <message>
        <source>從畫面讀到：</source>
        <translation>从屏幕读到：</translation>
    </message>
    <message>
        <source>開啟畫面輔助，再寫一次</source>
        <translation>开启屏幕辅助，再写一次</translation>
    </message>
    <message>
        <source>我的字典</source>
        <translation>我的词典</translation>
    </message>
    <message>
        <source>%1 個詞</source>
        <translation>%1 个词</translation>
    </message>
    <message>
        <source>建議加入</source>
        <translation>建议加入</translation>
    </message>
    <message>
        <source>剛加入</source>
        <translation>刚加入</translation>
    </message>
    <message>
        <source>「露瑪套件」寫錯了。把正確名稱加進字典：</source>
        <translation>「露玛套件」写错了。把正确名称加进词典：</translation>
    </message>
    <message>
        <source>use auth session 不在字典裡？畫面輔助會從螢幕讀到它。</source>
        <translation>use auth session 不在词典里？屏幕辅助会从屏幕读到它。</translation>
    </message>
    <message>
        <source>把 LumaKit 加入字典</source>
        <translation>把 LumaKit 加入词典</translation>
    </message>
    <message>
        <source>你說（同一句）</source>
        <translation>你说（同一句）</translation>
    </message>
    <message>
        <source>「先修 LumaKit 的登入，就是 useAuthSession 那段，再補測試，今天先不要上線。」</source>
        <translation>「先修 LumaKit 的登录，就是 useAuthSession 那段，再补测试，今天先不要上线。」</translation>
    </message>
    <message>
        <source>原文</source>
        <translation>原文</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>條列</source>
        <translation>条列</translation>
    </message>
    <message>
        <source>．直接送出</source>
        <translation>．直接发送</translation>
    </message>
    <message>
        <source>．給國外同事</source>
        <translation>．给国外同事</translation>
    </message>
    <message>
        <source>．交辦事項</source>
        <translation>．交办事项</translation>
    </message>
    <message>
        <source>先修 LumaKit 的登入（useAuthSession 那段），再補上測試。今天暫不上線。</source>
        <translation>先修 LumaKit 的登录（useAuthSession 那段），再补上测试。今天暂不上线。</translation>
    </message>
    <message>
        <source>Fix the LumaKit login in useAuthSession first, then add tests. No deploy today.</source>
        <translation>Fix the LumaKit login in useAuthSession first, then add tests. No deploy today.</translation>
    </message>
    <message>
        <source>• 修正 LumaKit 登入（useAuthSession）
• 補上測試
• 今天暫不上線</source>
        <translation>• 修正 LumaKit 登录（useAuthSession）
• 补上测试
• 今天暂不上线</translation>
    </message>
    <message>
        <source>點上方的「原文」看結果</source>
        <translation>点上方的「原文」看结果</translation>
    </message>
    <message>
        <source>點上方的「英文」看結果</source>
        <translation>点上方的「英文」看结果</translation>
    </message>
    <message>
        <source>點上方的「條列」看結果</source>
        <translation>点上方的「条列」看结果</translation>
    </message>
    <message>
        <source>送到 %1 的是這段</source>
        <translation>发送到 %1 的是这段</translation>
    </message>
    <message>
        <source>重新辨識</source>
        <translation>重新识别</translation>
    </message>
    <message>
        <source>為不同場景設定專屬的語氣、格式與用語</source>
        <translation>为不同场景设置专属的语气、格式与用语</translation>
    </message>
    <message>
        <source>自訂模式</source>
        <translation>自定义模式</translation>
    </message>
    <message>
        <source>依場景自訂你的語音輸入風格</source>
        <translation>按场景自定义你的语音输入风格</translation>
    </message>
    <message>
        <source>為不同 App 或情境設定專屬的語氣、格式與用語</source>
        <translation>为不同 App 或情境设置专属的语气、格式与用语</translation>
    </message>
    <message>
        <source>搜尋模式…</source>
        <translation>搜索模式…</translation>
    </message>
    <message>
        <source>我的模式</source>
        <translation>我的模式</translation>
    </message>
    <message>
        <source>從模板快速開始</source>
        <translation>从模板快速开始</translation>
    </message>
    <message>
        <source>從模板建立</source>
        <translation>从模板创建</translation>
    </message>
    <message>
        <source>編輯</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>停用</translation>
    </message>
    <message>
        <source>啟用</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>取消預設</source>
        <translation>取消默认</translation>
    </message>
    <message>
        <source>設為預設</source>
        <translation>设为默认</translation>
    </message>
    <message>
        <source>新增單字</source>
        <translation>添加词汇</translation>
    </message>
    <message>
        <source>加入專有名詞並分類，提升語音辨識準確度</source>
        <translation>添加专有名词并分类，提升语音识别准确度</translation>
    </message>
    <message>
        <source>搜尋詞彙…</source>
        <translation>搜索词汇…</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>未分類</source>
        <translation>未分类</translation>
    </message>
    <message>
        <source>新增分類</source>
        <translation>添加分类</translation>
    </message>
    <message>
        <source>編輯名稱</source>
        <translation>编辑名称</translation>
    </message>
    <message>
        <source>刪除分類</source>
        <translation>删除分类</translation>
    </message>
    <message>
        <source>分類</source>
        <translation>分类</translation>
    </message>
    <message>
        <source>刪除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>暫停</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>名稱寫對</source>
        <translation>名称写对</translation>
    </message>
    <message>
        <source>換輸出形式</source>
        <translation>换输出形式</translation>
    </message>
    <message>
        <source>參考螢幕</source>
        <translation>参考屏幕</translation>
    </message>
    <message>
        <source>讓專有名詞寫對。</source>
        <translation>让专有名词写对。</translation>
    </message>
    <message>
        <source>同一句話，換不同輸出。</source>
        <translation>同一句话，换不同输出。</translation>
    </message>
    <message>
        <source>看見你螢幕上的字再潤飾。</source>
        <translation>看见你屏幕上的字再润饰。</translation>
    </message>
    <message>
        <source>常用的名稱加一次，之後每次都寫對。</source>
        <translation>常用的名称加一次，之后每次都写对。</translation>
    </message>
    <message>
        <source>原文、英文、條列，說完自動套用。</source>
        <translation>原文、英文、条列，说完自动套用。</translation>
    </message>
    <message>
        <source>畫面上的名稱不必先加進字典也能寫對。</source>
        <translation>屏幕上的名称不必先加进词典也能写对。</translation>
    </message>
    <message>
        <source>完成後，到側欄「字典」加入第一個詞。</source>
        <translation>完成后，到侧栏“词典”加入第一个词。</translation>
    </message>
    <message>
        <source>完成後，到側欄「模式」設定你的輸出方式。</source>
        <translation>完成后，到侧栏“模式”设置你的输出方式。</translation>
    </message>
    <message>
        <source>可在設定中隨時關閉。</source>
        <translation>可在设置中随时关闭。</translation>
    </message>
    <message>
        <source>這就是你的
第一段 prompt。</source>
        <translation>这就是你的
第一段 prompt。</translation>
    </message>
    <message>
        <source>有什麼想改的？
直接說。</source>
        <translation>有什么想改的？
直接说。</translation>
    </message>
    <message>
        <source>例如：幫我做一個作品集首頁，用 Next.js，風格簡潔一點。</source>
        <translation>例如：帮我做一个作品集首页，用 Next.js，风格简洁一点。</translation>
    </message>
    <message>
        <source>也可以按 %1。</source>
        <translation>也可以按 %1。</translation>
    </message>
    <message>
        <source>正在聽。說完按膠囊右側的勾勾。</source>
        <translation>正在听。说完按胶囊右侧的勾勾。</translation>
    </message>
    <message>
        <source>正在把你的話整理成文字。</source>
        <translation>正在把你的话整理成文字。</translation>
    </message>
    <message>
        <source>下一步，把這個用法帶進你慣用的 AI 工具。</source>
        <translation>下一步，把这个用法带进你惯用的 AI 工具。</translation>
    </message>
    <message>
        <source>已保留辨識文字，這次未完成整理。</source>
        <translation>已保留识别文字，这次未完成整理。</translation>
    </message>
    <message>
        <source>開始錄音</source>
        <translation>开始录音</translation>
    </message>
    <message>
        <source>結束錄音</source>
        <translation>结束录音</translation>
    </message>
    <message>
        <source>整理中</source>
        <translation>整理中</translation>
    </message>
    <message>
        <source>再試一次</source>
        <translation>再试一次</translation>
    </message>
    <message>
        <source>輔助使用已開啟</source>
        <translation>辅助功能已开启</translation>
    </message>
    <message>
        <source>快捷鍵正常</source>
        <translation>快捷键正常</translation>
    </message>
    <message>
        <source>等待按鍵⋯</source>
        <translation>等待按键⋯</translation>
    </message>
    <message>
        <source>按了 Fn 沒反應？</source>
        <translation>按了 Fn 没反应？</translation>
    </message>
    <message>
        <source>換一個快捷鍵</source>
        <translation>换一个快捷键</translation>
    </message>
    <message>
        <source>按下快捷鍵</source>
        <translation>按下快捷键</translation>
    </message>
    <message>
        <source>點一下可更換。</source>
        <translation>点一下可更换。</translation>
    </message>
    <message>
        <source>按下快捷鍵，
說完就寫好。</source>
        <translation>按下快捷键，
说完就写好。</translation>
    </message>
    <message>
        <source>口語自動整理成通順文字，直接放進游標位置。</source>
        <translation>口语自动整理成通顺文字，直接放进光标位置。</translation>
    </message>
    <message>
        <source>使用其他帳號</source>
        <translation>使用其他账号</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>跳過</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>讓 Murvo Voice，
更懂你的工作。</source>
        <translation>让 Murvo Voice，
更懂你的工作。</translation>
    </message>
    <message>
        <source>點一下，看見你的文字可以怎麼變。</source>
        <translation>点一下，看见你的文字可以怎么变。</translation>
    </message>
    <message>
        <source>已啟用</source>
        <translation>已启用</translation>
    </message>
    <message>
        <source>設定畫面輔助</source>
        <translation>设置屏幕辅助</translation>
    </message>
    <message>
        <source>說說你正在做的東西，或下一個想加的功能。</source>
        <translation>说说你正在做的东西，或下一个想加的功能。</translation>
    </message>
    <message>
        <source>我用其他工具</source>
        <translation>我用其他工具</translation>
    </message>
    <message>
        <source>開始設定</source>
        <translation>开始设置</translation>
    </message>
    <message>
        <source>你在哪裡，
把想法做出來？</source>
        <translation>你在哪里，
把想法做出来？</translation>
    </message>
    <message>
        <source>選一個你常用的工具，我們一起走過第一次。</source>
        <translation>选一个你常用的工具，我们一起走过第一次。</translation>
    </message>
    <message>
        <source>Murvo Voice 跟著你的游標，在不同 App 都能用。</source>
        <translation>Murvo Voice 跟着你的光标，在不同 App 都能用。</translation>
    </message>
    <message>
        <source>用 %1 開始</source>
        <translation>用 %1 开始</translation>
    </message>
    <message>
        <source>保存錄音到歷史紀錄</source>
        <translation>保存录音到历史记录</translation>
    </message>
    <message>
        <source>可在歷史紀錄中播放錄音和重新辨識，每段約 2-3 MB</source>
        <translation>可在历史记录中播放录音和重新识别，每段约 2-3 MB</translation>
    </message>
    <message>
        <source>歷史紀錄保留</source>
        <translation>历史记录保留</translation>
    </message>
    <message>
        <source>超過期限的紀錄與錄音檔將在啟動時自動刪除</source>
        <translation>超过期限的记录与录音文件将在启动时自动删除</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 天</translation>
    </message>
    <message>
        <source>權限</source>
        <translation>权限</translation>
    </message>
    <message>
        <source>輔助使用（文字插入）</source>
        <translation>辅助功能（文字插入）</translation>
    </message>
    <message>
        <source>螢幕錄製（螢幕上下文）</source>
        <translation>屏幕录制（屏幕上下文）</translation>
    </message>
    <message>
        <source>無修飾鍵</source>
        <translation>无修饰键</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>移除 %1</source>
        <translation>移除 %1</translation>
    </message>
    <message>
        <source>關閉視窗</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>選擇圖示</source>
        <translation>选择图标</translation>
    </message>
    <message>
        <source>圖示 %1</source>
        <translation>图标 %1</translation>
    </message>
    <message>
        <source>清除搜尋</source>
        <translation>清除搜索</translation>
    </message>
    <message>
        <source>更多操作</source>
        <translation>更多操作</translation>
    </message>
    <message>
        <source>新增 App</source>
        <translation>添加 App</translation>
    </message>
    <message>
        <source>新增 URL</source>
        <translation>添加 URL</translation>
    </message>
    <message>
        <source>播放進度</source>
        <translation>播放进度</translation>
    </message>
    <message>
        <source>還原預設</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>通知未開啟，收不到即刻警示</source>
        <translation>通知未开启，收不到即时警示</translation>
    </message>
    <message>
        <source>其他 App 佔用安全輸入、快捷鍵失效時立即通知你</source>
        <translation>其他 App 占用安全输入、快捷键失效时立即通知你</translation>
    </message>
    <message>
        <source>不調整</source>
        <translation>不调整</translation>
    </message>
    <message>
        <source>維持原本的音量</source>
        <translation>维持原本的音量</translation>
    </message>
    <message>
        <source>低音量</source>
        <translation>低音量</translation>
    </message>
    <message>
        <source>錄音時把音量調低，結束後還原</source>
        <translation>录音时把音量调低，结束后还原</translation>
    </message>
    <message>
        <source>靜音</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>錄音時靜音，結束後還原</source>
        <translation>录音时静音，结束后还原</translation>
    </message>
    <message>
        <source>淺色</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>確定要刪除「%1」？</source>
        <translation>确定要删除“%1”？</translation>
    </message>
    <message>
        <source>新模式</source>
        <translation>新模式</translation>
    </message>
    <message>
        <source>模式名稱</source>
        <translation>模式名称</translation>
    </message>
    <message>
        <source>輸入名稱…</source>
        <translation>输入名称…</translation>
    </message>
    <message>
        <source>口說語言</source>
        <translation>口述语言</translation>
    </message>
    <message>
        <source>跟隨全域</source>
        <translation>跟随全局</translation>
    </message>
    <message>
        <source>輸出語言</source>
        <translation>输出语言</translation>
    </message>
    <message>
        <source>翻譯</source>
        <translation>翻译</translation>
    </message>
    <message>
        <source>自訂指令</source>
        <translation>自定义指令</translation>
    </message>
    <message>
        <source>App 綁定</source>
        <translation>App 绑定</translation>
    </message>
    <message>
        <source>輸入詞彙</source>
        <translation>输入词汇</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>URL 綁定</source>
        <translation>URL 绑定</translation>
    </message>
    <message>
        <source>例如 mail.google.com</source>
        <translation>例如 mail.google.com</translation>
    </message>
    <message>
        <source>在指定 App 或指定網址使用時啟用（任一符合即可）</source>
        <translation>在指定 App 或指定网址使用时启用（任一符合即可）</translation>
    </message>
    <message>
        <source>在指定 App 中啟用（不限網址）</source>
        <translation>在指定 App 中启用（不限网址）</translation>
    </message>
    <message>
        <source>在任何瀏覽器開啟指定網址時啟用</source>
        <translation>在任何浏览器打开指定网址时启用</translation>
    </message>
    <message>
        <source>設為預設模式</source>
        <translation>设为默认模式</translation>
    </message>
    <message>
        <source>變更尚未儲存</source>
        <translation>更改尚未保存</translation>
    </message>
    <message>
        <source>模板預覽</source>
        <translation>模板预览</translation>
    </message>
    <message>
        <source>語言</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>套用後可新增 App 綁定</source>
        <translation>应用后可添加 App 绑定</translation>
    </message>
    <message>
        <source>套用後可新增 URL 綁定</source>
        <translation>应用后可添加 URL 绑定</translation>
    </message>
    <message>
        <source>套用後可自由編輯所有設定</source>
        <translation>应用后可自由编辑所有设置</translation>
    </message>
    <message>
        <source>套用模板</source>
        <translation>应用模板</translation>
    </message>
    <message>
        <source>搜尋 App…</source>
        <translation>搜索 App…</translation>
    </message>
    <message>
        <source>搜尋「%1」</source>
        <translation>搜索“%1”</translation>
    </message>
    <message>
        <source>分類讓詞彙更好管理</source>
        <translation>分类让词汇更好管理</translation>
    </message>
    <message>
        <source>拖曳詞彙到此分類，或新增時選擇分類</source>
        <translation>拖动词汇到此分类，或添加时选择分类</translation>
    </message>
    <message>
        <source>讓語音辨識認得你的專屬詞彙</source>
        <translation>让语音识别认得你的专属词汇</translation>
    </message>
    <message>
        <source>加入品牌名、人名、專業術語等，提升辨識準確度</source>
        <translation>添加品牌名、人名、专业术语等，提升识别准确度</translation>
    </message>
    <message>
        <source>最新優先</source>
        <translation>最新优先</translation>
    </message>
    <message>
        <source>最舊優先</source>
        <translation>最旧优先</translation>
    </message>
    <message>
        <source>名稱 A → Z</source>
        <translation>名称 A → Z</translation>
    </message>
    <message>
        <source>名稱 Z → A</source>
        <translation>名称 Z → A</translation>
    </message>
    <message>
        <source>變更無法儲存，請再試一次</source>
        <translation>更改无法保存，请再试一次</translation>
    </message>
    <message>
        <source>字典裡已經有這個詞彙</source>
        <translation>词典里已经有这个词汇</translation>
    </message>
    <message>
        <source>已經有這個名稱的分類</source>
        <translation>已经有这个名称的分类</translation>
    </message>
    <message>
        <source>使用系統預設麥克風</source>
        <translation>使用系统默认麦克风</translation>
    </message>
    <message>
        <source>裝置未連線</source>
        <translation>设备未连接</translation>
    </message>
    <message>
        <source>內建麥克風</source>
        <translation>内置麦克风</translation>
    </message>
    <message>
        <source>藍牙麥克風</source>
        <translation>蓝牙麦克风</translation>
    </message>
    <message>
        <source>外部麥克風</source>
        <translation>外部麦克风</translation>
    </message>
    <message>
        <source>正在登出…</source>
        <translation>正在退出登录…</translation>
    </message>
    <message>
        <source>仍要登出並捨棄 %1 項未傳送的變更？</source>
        <translation>仍要退出登录并舍弃 %1 项未发送的更改？</translation>
    </message>
    <message>
        <source>這些變更無法傳送到 Murvo 服務，可能是目前沒有網路連線。登出會刪除這台電腦上的字典與模式，這些變更將會遺失。保持登入的話，變更會在連線恢復後自動上傳。</source>
        <translation>这些更改无法发送到 Murvo 服务，可能是当前没有网络连接。退出登录会删除这台电脑上的词典与模式，这些更改将会丢失。保持登录的话，更改会在连接恢复后自动上传。</translation>
    </message>
    <message>
        <source>登出並捨棄變更</source>
        <translation>退出登录并舍弃更改</translation>
    </message>
    <message>
        <source>保持登入</source>
        <translation>保持登录</translation>
    </message>
    <message>
        <source>服務暫時無法使用（HTTP %1）</source>
        <translation>服务暂时无法使用（HTTP %1）</translation>
    </message>
    <message>
        <source>服務拒絕了這個請求（HTTP %1）</source>
        <translation>服务拒绝了这个请求（HTTP %1）</translation>
    </message>
    <message>
        <source>與服務的連線中斷</source>
        <translation>与服务的连接中断</translation>
    </message>
    <message>
        <source>登入已過期，請重新登入</source>
        <translation>登录已过期，请重新登录</translation>
    </message>
    <message>
        <source>請求太頻繁，請稍後再試</source>
        <translation>请求太频繁，请稍后再试</translation>
    </message>
    <message>
        <source>服務回覆無法解讀</source>
        <translation>服务回复无法解读</translation>
    </message>
    <message>
        <source>無法連線到服務</source>
        <translation>无法连接到服务</translation>
    </message>
    <message>
        <source>服務回應逾時</source>
        <translation>服务响应超时</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>處理失敗</source>
        <translation>处理失败</translation>
    </message>
    <message>
        <source>處理未完成</source>
        <translation>处理未完成</translation>
    </message>
    <message>
        <source>處理失敗，可重新處理錄音</source>
        <translation>处理失败，可重新处理录音</translation>
    </message>
    <message>
        <source>重新處理失敗，已保留原本的文字</source>
        <translation>重新处理失败，已保留原本的文字</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「%1」占用安全輸入，先結束它再試</source>
        <translation>⚠️ 快捷键暂时失效：“%1”占用安全输入，先退出它再试</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先結束瀏覽器再試</source>
        <translation>⚠️ 快捷键暂时失效：后台 App 占用安全输入，先退出浏览器再试</translation>
    </message>
    <message>
        <source>回到自動配對</source>
        <translation>回到自动匹配</translation>
    </message>
    <message>
        <source>沒有可用模式</source>
        <translation>没有可用模式</translation>
    </message>
    <message>
        <source>「%1」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復</source>
        <translation>“%1”正在使用安全键盘输入，关闭它的密码窗口即可恢复</translation>
    </message>
    <message>
        <source>前往處理</source>
        <translation>前往处理</translation>
    </message>
    <message>
        <source>· 手動</source>
        <translation>· 手动</translation>
    </message>
    <message>
        <source>處理中</source>
        <translation>处理中</translation>
    </message>
    <message>
        <source>完成並插入</source>
        <translation>完成并插入</translation>
    </message>
    <message>
        <source>送出並插入</source>
        <translation>发送并插入</translation>
    </message>
    <message>
        <source>改寫選取文字</source>
        <translation>改写选中文字</translation>
    </message>
    <message>
        <source>無模式</source>
        <translation>无模式</translation>
    </message>
    <message>
        <source>輸入文字，按 Enter 送出</source>
        <translation>输入文字，按 Enter 发送</translation>
    </message>
    <message>
        <source>「%1」會讓這組按鍵在所有 App 都打不出字，請搭配 Ctrl、Alt 或 Super。F1〜F20 可以單按。</source>
        <translation>“%1”会让这组按键在所有 App 都打不出字，请搭配 Ctrl、Alt 或 Super。F1〜F20 可以单按。</translation>
    </message>
    <message>
        <source>「%1」是複製、貼上等編輯快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。</source>
        <translation>“%1”是复制、粘贴等编辑快捷键，设成录音键会让它在所有 App 失效，请换一组。</translation>
    </message>
    <message>
        <source>「%1」是結束、關閉、切換 App 等系統快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。</source>
        <translation>“%1”是退出、关闭、切换 App 等系统快捷键，设成录音键会让它在所有 App 失效，请换一组。</translation>
    </message>
    <message>
        <source>「%1」是錄音中切換模式的按鍵，設成錄音鍵後再按它只會切換模式、無法結束錄音。請換一組，或在「錄音中切換模式快捷鍵」改用其他修飾鍵。</source>
        <translation>“%1”是录音中切换模式的按键，设成录音键后再按它只会切换模式、无法结束录音。请换一组，或在“录音中切换模式快捷键”改用其他修饰键。</translation>
    </message>
    <message>
        <source>「%1」用到錄音中取消錄音的 Esc，設成錄音鍵後再按它會取消錄音而不是結束，請換一組。</source>
        <translation>“%1”用到录音中取消录音的 Esc，设成录音键后再按它会取消录音而不是结束，请换一组。</translation>
    </message>
    <message>
        <source>此按鍵是媒體功能鍵，使用時會同時觸發系統功能（如調整音量、亮度）。建議改用 F1〜F20 或其他組合。</source>
        <translation>此按键是媒体功能键，使用时会同时触发系统功能（如调整音量、亮度）。建议改用 F1〜F20 或其他组合。</translation>
    </message>
    <message>
        <source>此快捷鍵與系統預設 %1 衝突</source>
        <translation>此快捷键与系统默认 %1 冲突</translation>
    </message>
    <message>
        <source>這顆按鍵送出的是媒體鍵訊號（亮度／音量／播放），無法設為快捷鍵。請改用一般按鍵，或搭配 Ctrl／Alt／Super 等組合鍵。</source>
        <translation>这个按键发送的是媒体键信号（亮度／音量／播放），无法设为快捷键。请改用普通按键，或搭配 Ctrl／Alt／Super 等组合键。</translation>
    </message>
    <message>
        <source>快捷鍵暫時失效</source>
        <translation>快捷键暂时失效</translation>
    </message>
    <message>
        <source>「%1」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復。點擊前往處理。</source>
        <translation>“%1”正在使用安全键盘输入，关闭它的密码窗口即可恢复。点击前往处理。</translation>
    </message>
    <message>
        <source>請把游標點離密碼欄，或重啟該 App。</source>
        <translation>请把光标点离密码栏，或重启该 App。</translation>
    </message>
    <message>
        <source>登入視窗佔著安全鍵盤輸入，快捷鍵暫時失效。鎖定螢幕再解鎖即可恢復；還是不行就登出再登入。</source>
        <translation>登录窗口占着安全键盘输入，快捷键暂时失效。锁定屏幕再解锁即可恢复；还不行就注销再登录。</translation>
    </message>
    <message>
        <source>佔用者已結束，系統殘留鎖，請鎖定螢幕再解鎖；還在就登出再登入。</source>
        <translation>占用者已退出，系统残留锁，请锁定屏幕再解锁；还在就注销再登录。</translation>
    </message>
    <message>
        <source>有 App 正在背景使用安全鍵盤輸入（系統無法正確指名）。依序試試：① 關掉 Chrome 等瀏覽器裡有密碼欄的分頁，或密碼管理器的填入框 ② 結束瀏覽器再重新打開 ③ 鎖定螢幕後重新解鎖。</source>
        <translation>有 App 正在后台使用安全键盘输入（系统无法准确指出）。依次试试：① 关掉 Chrome 等浏览器里有密码栏的标签页，或密码管理器的填充框 ② 退出浏览器再重新打开 ③ 锁定屏幕后重新解锁。</translation>
    </message>
    <message>
        <source>另一個 App</source>
        <translation>另一个 App</translation>
    </message>
    <message>
        <source>登入視窗</source>
        <translation>登录窗口</translation>
    </message>
    <message>
        <source>系統殘留鎖</source>
        <translation>系统残留锁</translation>
    </message>
    <message>
        <source>選取文字超過 1000 字，無法改寫</source>
        <translation>选中文字超过 1000 字，无法改写</translation>
    </message>
    <message>
        <source>改寫失敗，原文未變更</source>
        <translation>改写失败，原文未变更</translation>
    </message>
    <message>
        <source>伺服器尚未支援改寫，原文未變更</source>
        <translation>服务器尚未支持改写，原文未变更</translation>
    </message>
    <message>
        <source>找不到可用的麥克風</source>
        <translation>找不到可用的麦克风</translation>
    </message>
    <message>
        <source>沒有聽到說話內容</source>
        <translation>没有听到说话内容</translation>
    </message>
    <message>
        <source>講話有點小聲，靠近麥克風一點</source>
        <translation>说话有点小声，靠近麦克风一点</translation>
    </message>
    <message>
        <source>麥克風中斷了，已保留錄到的內容</source>
        <translation>麦克风中断了，已保留录到的内容</translation>
    </message>
    <message>
        <source>麥克風中斷了，沒有錄到可保留的內容</source>
        <translation>麦克风中断了，没有录到可保留的内容</translation>
    </message>
    <message>
        <source>請先登入</source>
        <translation>请先登录</translation>
    </message>
    <message>
        <source>登入以使用語音輸入功能</source>
        <translation>登录以使用语音输入功能</translation>
    </message>
    <message>
        <source>需要重新啟動</source>
        <translation>需要重新启动</translation>
    </message>
    <message>
        <source>需要更新</source>
        <translation>需要更新</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>需要輔助使用權限</source>
        <translation>需要辅助功能权限</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要此權限</source>
        <translation>快捷键与文字插入需要此权限</translation>
    </message>
    <message>
        <source>已切換 App，文字已複製，不確定是否已貼上</source>
        <translation>已切换 App，文字已复制，不确定是否已粘贴</translation>
    </message>
    <message>
        <source>已切換 App，文字已複製</source>
        <translation>已切换 App，文字已复制</translation>
    </message>
    <message>
        <source>錯誤：%1</source>
        <translation>错误：%1</translation>
    </message>
    <message>
        <source>網路錯誤：%1</source>
        <translation>网络错误：%1</translation>
    </message>
    <message>
        <source>伺服器回傳空結果</source>
        <translation>服务器返回空结果</translation>
    </message>
    <message>
        <source>露瑪套件</source>
        <translation>露玛套件</translation>
    </message>
    <message>
        <source>桌面　›　輔助使用介面（AT-SPI）</source>
        <translation>桌面　›　辅助功能接口（AT-SPI）</translation>
    </message>
    <message>
        <source>字/分</source>
        <translation>字/分</translation>
    </message>
    <message>
        <source>首頁</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>帳戶設定</source>
        <translation>账户设置</translation>
    </message>
    <message>
        <source>可以單按 F1〜F20 或右邊 Ctrl，或搭配 Ctrl、Alt、Super。</source>
        <translation>可以单按 F1〜F20 或右边 Ctrl，或搭配 Ctrl、Alt、Super。</translation>
    </message>
    <message>
        <source>可以單按 F1〜F20，或搭配 Ctrl、Alt、Super。</source>
        <translation>可以单按 F1〜F20，或搭配 Ctrl、Alt、Super。</translation>
    </message>
    <message>
        <source>需要麥克風才能錄音。在音效設定中確認麥克風已接上、沒有靜音。</source>
        <translation>需要麦克风才能录音。在声音设置中确认麦克风已接上、没有静音。</translation>
    </message>
    <message>
        <source>需要麥克風才能錄音。請確認麥克風已接上，且在桌面的音效設定中沒有靜音，再試一次。</source>
        <translation>需要麦克风才能录音。请确认麦克风已接上，且在桌面的声音设置中没有静音，再试一次。</translation>
    </message>
    <message>
        <source>開啟音效設定</source>
        <translation>打开声音设置</translation>
    </message>
    <message>
        <source>開啟輔助使用介面</source>
        <translation>开启辅助功能接口</translation>
    </message>
    <message>
        <source>按下按鈕會開啟桌面的輔助使用介面，開啟後會自動進到下一步。</source>
        <translation>按下按钮会开启桌面的辅助功能接口，开启后会自动进到下一步。</translation>
    </message>
    <message>
        <source>Fn 鍵由鍵盤自己處理，不會傳給電腦，換一個快捷鍵就能用。</source>
        <translation>Fn 键由键盘自己处理，不会传给电脑，换一个快捷键就能用。</translation>
    </message>
    <message>
        <source>改用右邊 Ctrl</source>
        <translation>改用右边 Ctrl</translation>
    </message>
    <message>
        <source>保留 %1 天</source>
        <translation>保留 %1 天</translation>
    </message>
    <message>
        <source>其他 App（如密碼視窗）獨占鍵盤導致快捷鍵暫時失效時，Murvo Voice 會立即通知你，並在系統匣圖示顯示紅點警示。</source>
        <translation>其他 App（如密码窗口）独占键盘导致快捷键暂时失效时，Murvo Voice 会立即通知你，并在托盘图标显示红点警示。</translation>
    </message>
    <message>
        <source>想讓警示停留到手動關閉：在桌面的通知設定中讓 Murvo Voice 的通知不自動消失</source>
        <translation>想让警示停留到手动关闭：在桌面的通知设置中让 Murvo Voice 的通知不自动消失</translation>
    </message>
    <message>
        <source>按下快捷鍵前的聲音也能收進來，第一個字不會被吃掉。聲音只暫存在記憶體最近 1 秒，不存檔也不上傳。藍牙耳機不待命，避免音樂變成單聲道低音質。</source>
        <translation>按下快捷键前的声音也能收进来，第一个字不会被吃掉。声音只暂存在内存最近 1 秒，不存档也不上传。蓝牙耳机不待命，避免音乐变成单声道低音质。</translation>
    </message>
    <message>
        <source>目前沒有可輸入的欄位，文字已複製</source>
        <translation>当前没有可输入的栏位，文字已复制</translation>
    </message>
    <message>
        <source>這個安裝不會自行更新：請用系統的套件管理員更新 Murvo Voice，或以新版原始碼重新建置。</source>
        <translation>此安装不会自行更新：请用系统的软件包管理器更新 Murvo Voice，或用新版源代码重新构建。</translation>
    </message>
    <message>
        <source>目前無法檢查更新</source>
        <translation>目前无法检查更新</translation>
    </message>
    <message>
        <source>這個安裝不會自行更新</source>
        <translation>此安装不会自行更新</translation>
    </message>
    <message>
        <source>更新程式正忙或無法連線，請稍後再試。</source>
        <translation>更新程序正忙或无法连接，请稍后再试。</translation>
    </message>
    <message>
        <source>Murvo Voice 的資料檔已損壞，已改用新的空白資料檔。舊的資料檔保留在：</source>
        <translation>Murvo Voice 的数据文件已损坏，已改用新的空白数据文件。旧的数据文件保存在：</translation>
    </message>
    <message>
        <source>Murvo Voice 無法開啟它的資料檔，必須結束。請確認這個資料夾存在且可以寫入：</source>
        <translation>Murvo Voice 无法打开它的数据文件，必须退出。请确认此文件夹存在且可以写入：</translation>
    </message>
    <message>
        <source>Murvo Voice 無法啟動</source>
        <translation>Murvo Voice 无法启动</translation>
    </message>
    <message>
        <source>Murvo Voice 的資料檔已重建</source>
        <translation>Murvo Voice 的数据文件已重建</translation>
    </message>
    <message>
        <source>診斷</source>
        <translation>诊断</translation>
    </message>
    <message>
        <source>當機與停頓報告</source>
        <translation>崩溃与卡顿报告</translation>
    </message>
    <message>
        <source>保存在：</source>
        <translation>保存在：</translation>
    </message>
    <message>
        <source>打開資料夾</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>正在開啟瀏覽器…</source>
        <translation>正在打开浏览器…</translation>
    </message>
    <message>
        <source>正在等待你在瀏覽器完成登入。瀏覽器沒有開啟的話，請複製下方網址，在瀏覽器開啟。</source>
        <translation>正在等待你在浏览器完成登录。如果浏览器没有打开，请复制下方网址，在浏览器中打开。</translation>
    </message>
    <message>
        <source>無法開啟瀏覽器。請複製下方網址，在瀏覽器開啟並完成登入。</source>
        <translation>无法打开浏览器。请复制下方网址，在浏览器中打开并完成登录。</translation>
    </message>
    <message>
        <source>複製網址</source>
        <translation>复制网址</translation>
    </message>
    <message>
        <source>重新開啟瀏覽器</source>
        <translation>重新打开浏览器</translation>
    </message>
    <message>
        <source>取消登入</source>
        <translation>取消登录</translation>
    </message>
    <message>
        <source>找不到系統的金鑰圈服務（Secret Service），無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>找不到系统的密钥环服务（Secret Service），无法保存登录信息。本次运行期间仍保持登录，但下次启动时需要重新登录。</translation>
    </message>
    <message>
        <source>系統金鑰圈已鎖定，或解鎖被取消，無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>系统密钥环已锁定，或解锁被取消，无法保存登录信息。本次运行期间仍保持登录，但下次启动时需要重新登录。</translation>
    </message>
    <message>
        <source>系統的金鑰圈服務中沒有可用的金鑰圈（建立金鑰圈的提示被關閉，或無法顯示），無法保存登入資訊。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>系统的密钥环服务中没有可用的密钥环（创建密钥环的提示被关闭，或无法显示），无法保存登录信息。本次运行期间仍保持登录，但下次启动时需要重新登录。</translation>
    </message>
    <message>
        <source>無法把登入資訊寫入系統金鑰圈。這次執行期間仍保持登入，但下次啟動時需要重新登入。</source>
        <translation>无法把登录信息写入系统密钥环。本次运行期间仍保持登录，但下次启动时需要重新登录。</translation>
    </message>
</context>
</TS>
